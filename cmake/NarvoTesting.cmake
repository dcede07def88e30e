include(GoogleTest)
# Discover tests when ctest runs, not at build time: the binaries may need a display or a
# network namespace that only exists around the test run.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# Every test's time limit. A test's own limit overrides `ctest --timeout`, so it is set here, once,
# and generous: on a machine busy with other builds a test may take many times its usual time; it
# only has to end (a hung test still ends here).
set(NARVO_TEST_TIMEOUT 1200 CACHE STRING "Time limit of every test, in seconds")
# Qt keeps runtime files (the editor's single-instance socket) in XDG_RUNTIME_DIR and, where that is
# unset, makes /tmp/runtime-USER: it would outlive the run, and one made by another user (root, or
# root of a user namespace) is refused with a warning about its owner. Every test, and every test
# program listing its tests for CTest, gets a folder of the build's own instead: CTest reads a file
# that sets XDG_RUNTIME_DIR and makes the folder (mode 0700) before it lists or runs a test, and
# the test test_runtime_folder_removed removes it after the last test of a run (each test requires
# the fixture narvo_runtime, so CTest adds that test to any selection). What Qt and the libraries
# under it write per user (a file dialog's history in QtProject.conf, caches) goes there too,
# through XDG_CONFIG_HOME and XDG_CACHE_HOME: a run writes nothing in the user's home.
set(NARVO_TEST_RUNTIME_DIR ${PROJECT_BINARY_DIR}/test-runtime)

# Called once, where testing is enabled at the top of the build.
function(narvo_add_test_runtime_fixture)
    set(file ${PROJECT_BINARY_DIR}/test_runtime_folder.cmake)
    set(user ${NARVO_TEST_RUNTIME_DIR}/user)
    file(WRITE ${file}
         "set(ENV{XDG_RUNTIME_DIR} [[${NARVO_TEST_RUNTIME_DIR}]])\n"
         "file(MAKE_DIRECTORY [[${NARVO_TEST_RUNTIME_DIR}]])\n"
         "file(CHMOD [[${NARVO_TEST_RUNTIME_DIR}]] PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)\n"
         "set(ENV{XDG_CONFIG_HOME} [[${user}/config]])\n"
         "set(ENV{XDG_CACHE_HOME} [[${user}/cache]])\n"
         "file(MAKE_DIRECTORY [[${user}/config]] [[${user}/cache]])\n")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${file})
    add_test(NAME test_runtime_folder_removed COMMAND ${CMAKE_COMMAND} -E rm -rf ${NARVO_TEST_RUNTIME_DIR})
    set_tests_properties(test_runtime_folder_removed PROPERTIES FIXTURES_CLEANUP narvo_runtime)
endfunction()

# narvo_test_runtime(TEST...): the tests, added with add_test, end before that folder is removed.
function(narvo_test_runtime)
    set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED narvo_runtime)
endfunction()

# narvo_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [QT])
# QT: link the Qt test main (QApplication on the offscreen platform) instead of gtest_main.
function(narvo_add_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NARVO_TEST_LABEL)
        set(_wanted OFF)
        foreach(label IN LISTS T_LABELS)
            if(label IN_LIST NARVO_TEST_LABEL)
                set(_wanted ON)
            endif()
        endforeach()
        if(NOT _wanted)
            return()
        endif()
    endif()
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE narvo_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # The test files themselves need no full optimisation: at -O1 they compile about a tenth
    # faster, and they are more than half of a build. The code under test keeps the build's own
    # level.
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>)
    # Listing the tests starts the binary too, at test time: as slow as a test on a busy machine.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT ${NARVO_TEST_TIMEOUT} TEST_LIST ${name}_TESTS
                         PROPERTIES TIMEOUT ${NARVO_TEST_TIMEOUT} FIXTURES_REQUIRED narvo_runtime)
    # The labels, every one of them: a list handed through the discovery's PROPERTIES arrives split
    # into separate properties, leaving each test only the first label. A file CTest reads after the
    # discovered tests' own gives them to every test the discovery listed.
    if(T_LABELS)
        set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        file(WRITE ${labels_file}
             "if(${name}_TESTS)\n"
             "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\n"
             "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
    endif()
endfunction()

# narvo_add_e2e_test(NAME SCRIPT [SAMPLE_IMAGE] [WORKDIR dir] [TIMEOUT seconds])
# A whole-program script run as `bash SCRIPT EDITOR SIM [SAMPLE_IMAGE_TOOL] WORKDIR` (WORKDIR in the
# build tree, NAME unless given), labelled e2e; it exits with 77 to be skipped where its tools or a
# network namespace are missing. Its time limit is NARVO_TEST_TIMEOUT unless TIMEOUT asks for more,
# and it has it in NARVO_E2E_TEST_SECONDS.
function(narvo_add_e2e_test name script)
    cmake_parse_arguments(E "SAMPLE_IMAGE" "WORKDIR;TIMEOUT" "" ${ARGN})
    if(NARVO_TEST_LABEL AND NOT "e2e" IN_LIST NARVO_TEST_LABEL)
        return()
    endif()
    if(NOT TARGET narvo-editor OR NOT TARGET narvo-sim OR (E_SAMPLE_IMAGE AND NOT TARGET narvo-sample-image))
        return()
    endif()
    set(tools $<TARGET_FILE:narvo-editor> $<TARGET_FILE:narvo-sim>)
    if(E_SAMPLE_IMAGE)
        list(APPEND tools $<TARGET_FILE:narvo-sample-image>)
    endif()
    if(NOT E_WORKDIR)
        set(E_WORKDIR ${name})
    endif()
    add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${tools}
                                  ${CMAKE_CURRENT_BINARY_DIR}/${E_WORKDIR})
    set(timeout ${NARVO_TEST_TIMEOUT})
    if(E_TIMEOUT AND E_TIMEOUT GREATER timeout)
        set(timeout ${E_TIMEOUT})
    endif()
    # The script is told its time limit, so that it ends with a message of its own before CTest
    # ends it.
    set_tests_properties(${name} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT ${timeout}
                                            ENVIRONMENT NARVO_E2E_TEST_SECONDS=${timeout})
    narvo_test_runtime(${name})
endfunction()
