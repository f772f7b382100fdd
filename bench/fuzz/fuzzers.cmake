# VELKORA_FUZZ: the fuzz targets are built with clang in a build of their own
# (build/fuzz/, the core libraries compiled again with the sanitizers), and each runs a few
# seconds in the suite over its seeds in tests/fuzz-corpus/, so that a target that no longer
# builds, or crashes at once, fails the suite.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
find_program(VELKORA_CLANG clang)
find_program(VELKORA_CLANGXX clang++)
if(NOT VELKORA_CLANG OR NOT VELKORA_CLANGXX)
    message(WARNING "VELKORA_FUZZ is on but clang is not installed: the fuzz targets are not "
                    "built (scripts/setup.sh installs it).")
    return()
endif()

include(ExternalProject)
set(velkora_fuzz_dir ${CMAKE_BINARY_DIR}/fuzz)
set(velkora_fuzz_args
    -DVELKORA_FUZZ_TARGETS_ONLY=ON
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_COMPILER=${VELKORA_CLANG}
    -DCMAKE_CXX_COMPILER=${VELKORA_CLANGXX}
    -DVELKORA_WERROR=${VELKORA_WERROR})
if(CMAKE_CXX_COMPILER_LAUNCHER)
    list(APPEND velkora_fuzz_args -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
                                  -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
ExternalProject_Add(velkora_fuzzers
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${velkora_fuzz_dir}
    CMAKE_ARGS ${velkora_fuzz_args}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

foreach(name ${velkora_fuzz_targets})
    # New inputs go to the first folder, in the build, never to the committed seeds.
    set(found ${velkora_fuzz_dir}/found/${name})
    file(MAKE_DIRECTORY ${found})
    add_test(NAME fuzz_${name}
             COMMAND ${velkora_fuzz_dir}/bin/${name}_fuzz -max_total_time=4 -timeout=20
                     -rss_limit_mb=2048 -artifact_prefix=${found}/crash- ${found}
                     ${CMAKE_SOURCE_DIR}/tests/fuzz-corpus/${name})
endforeach()
