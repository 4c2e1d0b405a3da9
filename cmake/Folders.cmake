# ombrix_add_subfolders(a b ...): adds each named folder below the current
# one that holds a CMakeLists.txt, in the order given.
function(ombrix_add_subfolders)
  foreach(folder IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
