# How the editor reaches a desktop: its icon (drawn once as SVG, rendered to PNG sizes at build
# time), desktop entry, AppStream metadata and the udev rule that lets the user at the machine's
# seat open the USB processor; their install rules and the Debian package (cpack -G DEB).
# Only the editor is installed (src/app): never the simulator, the test programs or the benchmarks.
include(GNUInstallDirs)

# Before anything is copied, an install (cmake --install, and cpack's own) checks that every file it
# takes from the build is there: a build that lacks one stops with what to build, never half-way
# through with part of the editor in place. NARVO_BUILT_FILES gathers them; the check is the first
# install rule, and the list is complete by the time the install runs.
set_property(GLOBAL PROPERTY NARVO_BUILT_FILES)
install(CODE "set(NARVO_BUILT_FILES_LIST [[${PROJECT_BINARY_DIR}/narvo-built-files.txt]])")
install(CODE [[
    file(STRINGS "${NARVO_BUILT_FILES_LIST}" narvo_built)
    set(narvo_missing)
    foreach(f IN LISTS narvo_built)
        if(NOT EXISTS "${f}")
            string(APPEND narvo_missing "\n  ${f}")
        endif()
    endforeach()
    if(narvo_missing)
        message(FATAL_ERROR "Nothing was installed: the build lacks${narvo_missing}\n"
                            "Build the editor first (cmake --build <build folder>), then install.")
    endif()
]])

# The folders the install is about to make: each destination folder and those above it that do not
# exist yet (under DESTDIR, where one is given). The install's last rule writes them beside the list
# of installed files, so that a removal takes away the folders too, and only those. Every install
# rule's destination goes into NARVO_INSTALL_FOLDERS (narvo_install_folder); src/app writes the list
# the install reads here.
set_property(GLOBAL PROPERTY NARVO_INSTALL_FOLDERS)
function(narvo_install_folder folder)
    set_property(GLOBAL APPEND PROPERTY NARVO_INSTALL_FOLDERS ${folder})
endfunction()
install(CODE "set(NARVO_INSTALL_FOLDERS_LIST [[${PROJECT_BINARY_DIR}/narvo-install-folders.txt]])")
install(CODE [[
    file(STRINGS "${NARVO_INSTALL_FOLDERS_LIST}" narvo_destinations)
    set(narvo_new_folders)
    foreach(d IN LISTS narvo_destinations)
        if(NOT IS_ABSOLUTE "${d}")
            set(d "${CMAKE_INSTALL_PREFIX}/${d}")
        endif()
        set(d "$ENV{DESTDIR}${d}")
        while(NOT EXISTS "${d}" AND NOT d STREQUAL "/")
            list(APPEND narvo_new_folders "${d}")
            cmake_path(GET d PARENT_PATH d)
        endwhile()
    endforeach()
]])

set(NARVO_APP_ID com.narvo.Editor)
set(NARVO_TITLE "Narvo DSP Processor Editor")
set(NARVO_DESKTOP_SOURCE ${PROJECT_SOURCE_DIR}/resources/desktop)
set(NARVO_ICON_SVG ${NARVO_DESKTOP_SOURCE}/narvo-editor.svg)
set(NARVO_ICON_SIZES 16 24 32 48 64 128 256)
set(NARVO_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
# udev reads packaged rules from lib/udev/rules.d under /usr and /usr/local.
set(NARVO_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Where the udev rule is installed, below the prefix")

find_program(NARVO_RSVG_CONVERT rsvg-convert)
if(NOT NARVO_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert draws the editor's icon: install librsvg2-bin (bash tools/setup.sh does)")
endif()

# narvo_add_app_icon(TARGET): renders the icon in every size, compiles the sizes into TARGET's
# resources as :/icons/SIZE/<id>.png (the window icon) and installs them in the hicolor theme.
# Called from the folder of TARGET, so that its resources depend on the rendered files.
function(narvo_add_app_icon target)
    set(pngs)
    foreach(size IN LISTS NARVO_ICON_SIZES)
        set(png ${NARVO_ICON_DIR}/${size}/${NARVO_APP_ID}.png)
        add_custom_command(OUTPUT ${png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${NARVO_ICON_DIR}/${size}
                           COMMAND ${NARVO_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${NARVO_ICON_SVG}
                           DEPENDS ${NARVO_ICON_SVG}
                           COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
        list(APPEND pngs ${png})
        set_property(GLOBAL APPEND PROPERTY NARVO_BUILT_FILES ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        narvo_install_folder(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    qt_add_resources(${target} narvo_app_icon PREFIX /icons BASE ${NARVO_ICON_DIR} FILES ${pngs})
endfunction()

configure_file(${NARVO_DESKTOP_SOURCE}/${NARVO_APP_ID}.desktop.in ${PROJECT_BINARY_DIR}/desktop/${NARVO_APP_ID}.desktop
               @ONLY)
configure_file(${NARVO_DESKTOP_SOURCE}/${NARVO_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/desktop/${NARVO_APP_ID}.metainfo.xml @ONLY)

install(FILES ${PROJECT_BINARY_DIR}/desktop/${NARVO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${NARVO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${NARVO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${NARVO_APP_ID}.svg)
install(FILES ${NARVO_DESKTOP_SOURCE}/70-narvo.rules DESTINATION ${NARVO_UDEV_RULES_DIR})
foreach(folder applications metainfo icons/hicolor/scalable/apps)
    narvo_install_folder(${CMAKE_INSTALL_DATADIR}/${folder})
endforeach()
narvo_install_folder(${NARVO_UDEV_RULES_DIR})

# The manual page and, where a Debian package keeps them, the copyright and the changelog; the
# page and the changelog compressed as Debian wants them (gzip -9n: no name or time inside, so the
# same source gives the same bytes).
set(NARVO_DOC_SOURCE ${PROJECT_SOURCE_DIR}/resources/doc)
set(NARVO_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
find_program(NARVO_GZIP gzip REQUIRED)
set(NARVO_DOC_FILES)
foreach(pair IN ITEMS "narvo-editor.1;narvo-editor.1.gz" "changelog;changelog.gz")
    list(GET pair 0 source)
    list(GET pair 1 packed)
    add_custom_command(OUTPUT ${NARVO_DOC_DIR}/${packed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${NARVO_DOC_DIR}
                       COMMAND ${NARVO_GZIP} -9n -c ${NARVO_DOC_SOURCE}/${source} > ${NARVO_DOC_DIR}/${packed}
                       DEPENDS ${NARVO_DOC_SOURCE}/${source}
                       COMMENT "Compressing ${source}")
    list(APPEND NARVO_DOC_FILES ${NARVO_DOC_DIR}/${packed})
endforeach()
add_custom_target(narvo_docs ALL DEPENDS ${NARVO_DOC_FILES})
set_property(GLOBAL APPEND PROPERTY NARVO_BUILT_FILES ${NARVO_DOC_FILES})
install(FILES ${NARVO_DOC_DIR}/narvo-editor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${NARVO_DOC_SOURCE}/copyright ${NARVO_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/narvo-editor)
narvo_install_folder(${CMAKE_INSTALL_MANDIR}/man1)
narvo_install_folder(${CMAKE_INSTALL_DATADIR}/doc/narvo-editor)

# Every install (cmake --install, and cpack's own) ends by writing the list of what it installed
# into the build folder. After `sudo cmake --install build` that list belongs to root, and the
# next install by the build's owner (the package, the install test) could not write it: the old
# list goes first (the folder is the owner's), so whoever installed last does not matter.
install(CODE "set(NARVO_BUILD_DIR [[${PROJECT_BINARY_DIR}]])")
install(CODE [[
    if(CMAKE_INSTALL_COMPONENT)
        file(REMOVE "${NARVO_BUILD_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
    else()
        file(REMOVE "${NARVO_BUILD_DIR}/install_manifest.txt")
    endif()
]])

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME narvo-editor)
set(CPACK_PACKAGE_VENDOR Narvo)
set(CPACK_PACKAGE_CONTACT "Narvo editor team <editor@narvo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the Narvo digital loudspeaker processor")
# The long description in lines that fit a terminal, as Debian's tools want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "The desktop editor for the Narvo digital loudspeaker processor: equalisers,\n"
    "crossovers, gain, delay, dynamics, routing, presets and level meters, over USB,\n"
    "the network or a serial port.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the library scan cannot see: Qt's platform plugins, loaded at run time, and the icon
# theme whose folders the icons go to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-wqy-microhei")
include(CPack)
