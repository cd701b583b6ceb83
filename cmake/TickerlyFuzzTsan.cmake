# Two build trees of their own, each made by a ./test switch:
#   TICKERLY_FUZZ  clang only: every target gets the fuzzer's coverage
#                  instrumentation with ASan and UBSan; fuzz/ adds the
#                  libFuzzer programs (./test --fuzz, build/fuzz).
#   TICKERLY_TSAN  ThreadSanitizer over the program and its threaded tests
#                  (./test --tsan, build/tsan).
option(TICKERLY_FUZZ "Build the libFuzzer targets of fuzz/ (clang)" OFF)
option(TICKERLY_TSAN "Build with ThreadSanitizer" OFF)

if(TICKERLY_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TICKERLY_FUZZ needs clang (CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TICKERLY_TSAN)
    if(TICKERLY_SANITIZE OR TICKERLY_FUZZ)
        message(FATAL_ERROR "TICKERLY_TSAN cannot be combined with ASan")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
