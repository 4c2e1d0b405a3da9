# ombrix_add_subfolders(a b ...): adds each named folder below the current
# one, in the order given. The lists name the planned folders as well; one
# that holds no CMakeLists.txt yet is reported, so that nothing named is
# left out unseen.
function(ombrix_add_subfolders)
  foreach(folder IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    else()
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
      message(STATUS "${path} not built: it holds no CMakeLists.txt")
    endif()
  endforeach()
endfunction()
