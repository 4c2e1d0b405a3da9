# Helpers every folder uses to add tests, fuzzers and benchmarks.
option(OMBRIX_TESTS "Build the tests" ON)
option(OMBRIX_BENCH "Build the benchmarks" OFF)
set(OMBRIX_FUZZ_SECONDS 5 CACHE STRING "How long each fuzzer runs inside ctest")
# GCC takes a test file included into a group for a header, and warns of
# every fixture in its anonymous namespace (-Wsubobject-linkage): its
# builds compile the test files one by one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(unity_default ON)
else()
  set(unity_default OFF)
endif()
option(OMBRIX_TEST_UNITY_BUILD "Compile the test files of a program in groups" ${unity_default})

if(OMBRIX_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Tests run with Qt off screen. (One variable only: the test discovery
# flattens a list of them.) Tests find the source tree and the program
# folder through OMBRIX_SOURCE_DIR and OMBRIX_BIN_DIR.
set(OMBRIX_TEST_ENV "QT_QPA_PLATFORM=offscreen")

# The folder of the LibreOffice-made workbooks that the spreadsheet and
# ledger tests read; the test fixture "xls_workbooks" makes them.
set(OMBRIX_XLS_WORKBOOKS "${CMAKE_BINARY_DIR}/xls_workbooks")

function(ombrix_test_paths name)
  target_compile_definitions(${name} PRIVATE
    OMBRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    OMBRIX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# Test code is compiled without optimisation: the optimiser is most of the
# cost of a test file, whose code runs a few times, while the libraries
# under test keep the build's level. All of it as position-independent
# code, as Qt asks of the programs that use it, so that every test file
# can load the same precompiled headers.
set(OMBRIX_TEST_COMPILE_OPTIONS -O0 -fPIC)
# Nor do test programs carry the fuzzers' coverage hooks: no fuzzer runs
# their code, and the hooks cost a sixth of a test file's compilation.
if(OMBRIX_FUZZ)
  list(APPEND OMBRIX_TEST_COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# The test headers every test file parses (GoogleTest; with WIDGETS also Qt
# Widgets and QTest) are precompiled once for all test programs of a kind,
# not once per program or file. A test program may define macros the
# header was built without; it never defines one differently.
function(ombrix_test_precompiled_headers pch)
  if(TARGET ${pch})
    return()
  endif()
  add_library(${pch} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/test/support/src/precompiled_anchor.cpp)
  target_compile_options(${pch} PRIVATE ${OMBRIX_TEST_COMPILE_OPTIONS})
  if(pch STREQUAL "ombrix_widget_test_pch")
    find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
    # QtTest's headers without its per-folder macros (QT_TESTCASE_BUILDDIR),
    # which differ between the test programs.
    target_include_directories(${pch} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${pch} PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    target_precompile_headers(${pch} PRIVATE <QtWidgets> <QTest> <gtest/gtest.h> <gmock/gmock.h>)
  else()
    target_link_libraries(${pch} PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(${pch} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# ombrix_test(name SOURCES a.cpp ... LIBS x y [LABELS threads ...] [FIXTURES f ...] [WIDGETS]
#             [OPTIMIZED a.cpp ...] [COST seconds] [TIMEOUT seconds])
# Tests of threaded code carry the label "threads": "make test-tsan" runs them.
# FIXTURES: ctest fixtures every test of the program needs.
# WIDGETS: the tests run widgets in the shared widget test main (the UI
# services in test mode).
# OPTIMIZED: sources among SOURCES whose own code does the test's work
# (reference implementations, brute-force scans): they keep the test
# builds' optimisation level, without the shared headers built at -O0.
# COST: about the seconds the program's slowest test takes, where that is
# far above the rest: ctest starts its tests ahead of the others, so that
# it does not end the run alone.
# TIMEOUT: each test's limit, 300 s unless given: at least three times what
# the program's slowest test takes on two cores that other work keeps busy.
function(ombrix_test name)
  if(NOT OMBRIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WIDGETS" "COST;TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES;OPTIMIZED" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${OMBRIX_TEST_COMPILE_OPTIONS})
  if(T_WIDGETS)
    target_link_libraries(${name} PRIVATE ${T_LIBS} ombrix_widget_test_main GTest::gtest GTest::gmock)
    set(pch ombrix_widget_test_pch)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set(pch ombrix_test_pch)
  endif()
  ombrix_test_precompiled_headers(${pch})
  target_precompile_headers(${name} REUSE_FROM ${pch})
  # Test files are compiled eight at a time in one unit: they parse the
  # same headers of the code under test, which costs more than their own
  # code. The groups go by the files' places in SOURCES, so that a file
  # whose names clash with a neighbour's, compiled alone through
  # SKIP_UNITY_BUILD_INCLUSION, leaves the other groups as they were.
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ${OMBRIX_TEST_UNITY_BUILD} UNITY_BUILD_MODE GROUP)
  set(place 0)
  foreach(source IN LISTS T_SOURCES)
    math(EXPR group "${place} / 8")
    set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES
      UNITY_GROUP ${name}_${group})
    math(EXPR place "${place} + 1")
  endforeach()
  if(T_OPTIMIZED)
    set_source_files_properties(${T_OPTIMIZED} TARGET_DIRECTORY ${name} PROPERTIES
      COMPILE_OPTIONS -O1 SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  ombrix_test_paths(${name})
  set(properties ENVIRONMENT "${OMBRIX_TEST_ENV}" TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
  if(T_FIXTURES)
    # Ahead of the labels, whose empty value the discovery would drop.
    list(PREPEND properties FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
  if(T_COST)
    list(PREPEND properties COST ${T_COST})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# A fuzzer's run is bounded in time and computes all of it, where most
# tests wait on sockets, timers and peers: "make test" gives ctest two
# slots per core (the Makefile's TEST_JOBS), and a fuzzer takes two of
# them, so that it keeps a core's worth of the machine for its run.
set(OMBRIX_FUZZ_TEST_PROPERTIES LABELS fuzz PROCESSORS 2)

# ombrix_fuzzer(name SOURCES fuzz.cpp LIBS x [CORPUS dir])
# A bounded libFuzzer run becomes one ctest test.
function(ombrix_fuzzer name)
  if(NOT OMBRIX_TESTS OR NOT OMBRIX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  ombrix_test_paths(${name})
  set(args -max_total_time=${OMBRIX_FUZZ_SECONDS} -rss_limit_mb=2048 -print_final_stats=1)
  if(F_CORPUS)
    list(APPEND args ${F_CORPUS})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${args})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${OMBRIX_TEST_ENV}"
                                          ${OMBRIX_FUZZ_TEST_PROPERTIES})
endfunction()

# ombrix_bench(name SOURCES b.cpp LIBS x): built only with OMBRIX_BENCH.
function(ombrix_bench name)
  if(NOT OMBRIX_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
