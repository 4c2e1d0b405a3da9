# OMBRIX_SANITIZE: "" (none), "address,undefined" or "thread".
set(OMBRIX_SANITIZE "" CACHE STRING "Sanitizers to build with")

if(OMBRIX_SANITIZE)
  add_compile_options(-fsanitize=${OMBRIX_SANITIZE} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${OMBRIX_SANITIZE})
endif()

# Our programs run at build time (the artwork generator, the sample folder)
# start Qt's worker threads; under ThreadSanitizer they need the same
# suppressions as the tests, or a report in Qt's own code stops the build.
# Build steps write COMMAND ${OMBRIX_BUILD_TOOL_ENV} $<TARGET_FILE:tool> ...
set(OMBRIX_BUILD_TOOL_ENV "")
if(OMBRIX_SANITIZE MATCHES "thread")
  set(OMBRIX_BUILD_TOOL_ENV ${CMAKE_COMMAND} -E env
      TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/tsan.supp)
endif()

# libFuzzer targets exist only in a clang build with AddressSanitizer. All
# code then carries coverage hooks, so a fuzzer explores the libraries it
# calls, not only its own entry function.
set(OMBRIX_FUZZ OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND OMBRIX_SANITIZE MATCHES "address")
  set(OMBRIX_FUZZ ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
