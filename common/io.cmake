# Files, paths, the rolling log and the serial port of the utility library.
target_sources(common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/geo_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/geo_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/geo_serial_port.cpp
)

# Peers: real files in a temporary folder, the iconv tool, pseudo-terminals.
ombrix_test(common_path_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/geo_path_test.cpp
            LIBS common)
ombrix_test(common_file_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/geo_file_test.cpp
            LIBS common LABELS threads)
ombrix_test(common_serial_port_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/geo_serial_port_test.cpp
            LIBS common util LABELS threads)
ombrix_fuzzer(common_file_read_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/geo_file_read_fuzzer.cpp
              LIBS common)
