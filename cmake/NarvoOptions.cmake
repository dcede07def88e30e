# Compiler flags shared by every target of ours. Only our own sources are compiled here
# (Qt, GoogleTest and Benchmark come as installed packages), so global options are fine.
add_compile_options(-Wall -Wextra -Werror)

if(NARVO_SANITIZERS)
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
