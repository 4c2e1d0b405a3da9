# Attribute data, the file-mapping stream, quadtrees, clipping, offset
# lines and the GCJ-02 offset, with their tests.
target_sources(carto_objects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gis_field_value.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_field_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_column_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_file_map_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_map_exports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gcj_offset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offset_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/envelope_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geometry_clip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quad_cell_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_single_quad_tree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gis_multi_quad_tree.cpp
)

set(_data_tests ${CMAKE_CURRENT_LIST_DIR}/tests)
ombrix_test(engine_data_tests
  SOURCES
    ${_data_tests}/field_values_test.cpp
    ${_data_tests}/fields_test.cpp
    ${_data_tests}/column_info_test.cpp
    ${_data_tests}/file_map_stream_test.cpp
    ${_data_tests}/gcj_offset_test.cpp
    ${_data_tests}/quad_tree_test.cpp
    ${_data_tests}/data_slot_layout_test.cpp
  LIBS carto_objects common)

# Clipping and offset lines, checked against GEOS (libgeos-dev, C API).
find_library(OMBRIX_GEOS_C geos_c)
find_path(OMBRIX_GEOS_INCLUDE geos_c.h)
ombrix_test(engine_clip_tests
  SOURCES
    ${_data_tests}/envelope_clip_test.cpp
    ${_data_tests}/offset_lines_test.cpp
  LIBS carto_objects common ${OMBRIX_GEOS_C})
if(TARGET engine_clip_tests)
  target_include_directories(engine_clip_tests PRIVATE ${OMBRIX_GEOS_INCLUDE} ${_data_tests})
endif()

# Offset lines drawn by tile workers at once.
ombrix_test(engine_offset_threads_test SOURCES ${_data_tests}/offset_lines_threads_test.cpp
            LIBS carto_objects common LABELS threads)

ombrix_fuzzer(fuzz_attribute_records SOURCES ${_data_tests}/fuzz_attribute_records.cpp LIBS carto_objects common)
