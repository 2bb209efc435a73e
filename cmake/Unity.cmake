# Batched compilation (BAYVANE_UNITY_BUILD): every target compiles its sources in
# batches of BAYVANE_UNITY_BATCH, one translation unit a batch. Each source alone
# parses and instruments the same headers again, which is most of a cold
# sanitized build's time. Sources whose file-local names clash with a
# neighbour's are listed in unity-apart.txt and compile on their own.
if(BAYVANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BAYVANE_UNITY_BATCH})
endif()

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt BAYVANE_UNITY_APART REGEX "^[^#]")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt)

function(_bayvane_unity_directories dir out)
  set(all ${dir})
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _bayvane_unity_directories(${child} found)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Called once every target exists: a source's properties belong to the folder
# whose targets compile it, so the list is applied in every folder.
function(bayvane_unity_keep_apart)
  if(NOT BAYVANE_UNITY_BUILD)
    return()
  endif()
  _bayvane_unity_directories(${CMAKE_SOURCE_DIR} directories)
  set(sources)
  foreach(relative IN LISTS BAYVANE_UNITY_APART)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${relative})
      message(FATAL_ERROR "cmake/unity-apart.txt: ${relative} does not exist")
    endif()
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${relative})
  endforeach()
  if(sources)
    set_source_files_properties(${sources} DIRECTORY ${directories} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
