include(GoogleTest)
# Discover tests when ctest runs, not at build time: the binaries may need a display or a
# network namespace that only exists around the test run.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# narvo_add_test(NAME SOURCES a.cpp ... LIBS lib ... [LABELS l ...] [QT])
# QT: link the Qt test main (QApplication on the offscreen platform) instead of gtest_main.
function(narvo_add_test name)
    cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NARVO_TEST_LABEL AND NOT NARVO_TEST_LABEL IN_LIST T_LABELS)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${name} PRIVATE narvo_qt_test_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT 120)
endfunction()
