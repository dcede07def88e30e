# Compiler flags shared by every target of ours. Only our own sources are compiled here
# (Qt, GoogleTest and Benchmark come as installed packages), so global options are fine.
add_compile_options(-Wall -Wextra -Werror)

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
