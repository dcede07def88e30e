# The include fence on a small tree with known faults: it must fail and name each of them, and
# only them; and on graphs that point upwards it must name each such row and each cycle.
#   cmake -DCHECKER=<tools/CheckLayers.cmake> -DFIXTURE=<tests/layers/fixture> -P FenceSelfTest.cmake
cmake_minimum_required(VERSION 3.25)

# Runs the fence on the fixture's sources against `graph`; returns its report in `output`.
function(run_fence graph output)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE}/src -DGRAPH=${FIXTURE}/${graph}
                            -P "${CHECKER}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("${out}${err}")
    if(result EQUAL 0)
        message(FATAL_ERROR "the fence let a tree through that breaks its graph ${graph}")
    endif()
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_in output)
    foreach(line IN LISTS ARGN)
        string(FIND "${output}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing from the fence's report: ${line}")
        endif()
    endforeach()
endfunction()

function(expect_not_in output)
    foreach(line IN LISTS ARGN)
        string(FIND "${output}" "${line}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "the fence reported what it should not: ${line}")
        endif()
    endforeach()
endfunction()

run_fence(layers.txt output)
expect_in("${output}"
    "src/low/Low.h:3: low may not include top (\"top/Top.h\")"
    "src/low/Low.h:7: low may not include Qt (<QString>)"
    "src/low/Low.cpp:3: \"low/Missing.h\" is no file under src/"
    "src/stray/Stray.h: folder stray has no row"
    "4 fault(s) against the layer graph")
# Allowed edges, the folder's own headers and other system headers pass; the graph points down.
expect_not_in("${output}" "src/top/" "Low.h:5" "Low.cpp:1" "include cycle" "does not stand above")

# low and top name each other; side names itself and mid, whose row stands below it.
run_fence(cycles.txt output)
expect_in("${output}"
    "cycles.txt: the row of low names top, whose row does not stand above it"
    "cycles.txt: the row of side names side, whose row does not stand above it"
    "cycles.txt: the row of side names mid, whose row does not stand above it"
    "cycles.txt: include cycle low -> top -> low"
    "cycles.txt: include cycle side -> side"
    # with both edges allowed, the includes between low and top pass
    "8 fault(s) against the layer graph")
expect_not_in("${output}" "top names low" "low may not include top" "mid ->")
