# Compiler flags shared by every target of ours. Only our own sources are compiled here
# (Qt, GoogleTest and Benchmark come as installed packages), so global options are fine.
add_compile_options(-Wall -Wextra -Werror)

# GCC 12 at -O3 reports overflows inside the standard library's inlined vector and string code
# (vector::insert of a few bytes, string concatenation) that cannot happen; later releases no
# longer do. Those diagnostics are off for that compiler's Release builds only, so that an
# optimised build of the editor does not stop on them; every other build keeps them as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<CONFIG:Release>:-Wno-array-bounds> $<$<CONFIG:Release>:-Wno-stringop-overflow>
                        $<$<CONFIG:Release>:-Wno-stringop-overread>
                        $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# Debug and sanitizer builds also check the standard library's preconditions (bounds of
# operator[], front() of an empty container and the like).
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

if(NARVO_SANITIZERS)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    string(REPLACE ";" "," _narvo_san "${NARVO_SANITIZERS}")
    add_compile_options(-fsanitize=${_narvo_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_narvo_san})
endif()

if(NARVO_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
