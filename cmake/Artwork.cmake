# Pictures painted at build time by the artwork generator (tools/artwork)
# from description files; the generated files stay in the build folder.

# The icon theme whose designs the descriptions name for button icons:
# Debian's breeze-icon-theme (LGPL-3+), read at build time only.
find_path(OMBRIX_ICON_THEME index.theme PATHS /usr/share/icons/breeze NO_DEFAULT_PATH REQUIRED)

# ombrix_artwork_resources(target NAME name DESCRIPTIONS file)
# Compiles the pictures into `target` with Qt's resource system, each as
# ":/artwork/<kind>-<id>.png". In a static library nothing refers to them,
# so the library registers them itself with Q_INIT_RESOURCE(name).
function(ombrix_artwork_resources target)
  cmake_parse_arguments(A "" "NAME;DESCRIPTIONS" "" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Core)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME})
  set(list ${folder}/${A_NAME}.qrc)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_rcc.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${OMBRIX_BUILD_TOOL_ENV} $<TARGET_FILE:artwork> --icons ${OMBRIX_ICON_THEME} --qrc ${list} ${A_DESCRIPTIONS} ${folder}
    COMMAND Qt6::rcc --name ${A_NAME} --output ${source} ${list}
    DEPENDS artwork ${A_DESCRIPTIONS}
    COMMENT "Painting the pictures of ${A_DESCRIPTIONS}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# ombrix_icon_library(target DESCRIPTIONS file)
# A loadable library that gives the pictures by id through the icon-library
# contract (icons/include/icon_library.h), exporting nothing else.
function(ombrix_icon_library target)
  cmake_parse_arguments(A "" "DESCRIPTIONS" "" ${ARGN})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(source ${folder}/pictures.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${OMBRIX_BUILD_TOOL_ENV} $<TARGET_FILE:artwork> --icons ${OMBRIX_ICON_THEME} --library ${source} ${A_DESCRIPTIONS} ${folder}
    DEPENDS artwork ${A_DESCRIPTIONS}
    COMMENT "Painting the pictures of ${A_DESCRIPTIONS}"
    VERBATIM)
  set(exports ${PROJECT_SOURCE_DIR}/icons/include/icon_library.map)
  add_library(${target} MODULE ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/icons/include)
  target_link_options(${target} PRIVATE -Wl,--version-script=${exports})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${exports})
endfunction()
