# The fuzzing build (-DOMBRIX_FUZZ=ON, clang only). Every library of the project is compiled with the
# coverage hooks libFuzzer steers by and with AddressSanitizer and UndefinedBehaviorSanitizer, so the
# fuzzers see the code of the readers they drive, not only their entry files. Undefined behaviour
# stops the run like a crash. The entries link the libFuzzer driver; `ombrix_fuzz` builds them all.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "OMBRIX_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

set(OMBRIX_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${OMBRIX_SANITIZERS} -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${OMBRIX_SANITIZERS})
add_custom_target(ombrix_fuzz)

# ombrix_fuzz_target(<name> <source> <library>...): a libFuzzer entry linked with the libraries it drives.
function(ombrix_fuzz_target name source)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
                             ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
  add_dependencies(ombrix_fuzz ${name})
endfunction()
