# The include fence on a small tree with known faults: it must fail and name each of them, and
# only them.
#   cmake -DCHECKER=<tools/CheckLayers.cmake> -DFIXTURE=<tests/layers/fixture> -P FenceSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE}/src -DGRAPH=${FIXTURE}/layers.txt
                        -P "${CHECKER}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
message("${output}")
if(result EQUAL 0)
    message(FATAL_ERROR "the fence let a tree through that breaks its graph")
endif()

set(expected
    "src/low/Low.h:3: low may not include top (\"top/Top.h\")"
    "src/low/Low.h:7: low may not include Qt (<QString>)"
    "src/low/Low.cpp:3: \"low/Missing.h\" is no file under src/"
    "src/stray/Stray.h: folder stray has no row"
    "4 include(s) break the layer graph")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing from the fence's report: ${line}")
    endif()
endforeach()
# Allowed edges, the folder's own headers and other system headers pass.
foreach(line "src/top/" "Low.h:5" "Low.cpp:1")
    string(FIND "${output}" "${line}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the fence reported an allowed include: ${line}")
    endif()
endforeach()
