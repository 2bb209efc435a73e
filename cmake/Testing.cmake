include(GoogleTest)

# Test sources kept out of the batches of a unity build, one path a line.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt BAYVANE_UNITY_APART REGEX "^[^#]")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-apart.txt)

# bayvane_test_suite(NAME name LABEL label [FILTER gtest-filter] [SERIAL] SOURCES ... LIBRARIES ...)
# One GoogleTest executable per subsystem folder, discovered by CTest and
# labelled with its subsystem so that `ctest -L <label>` runs it alone. Every
# suite links bayvane_testing (temporary folder, environment and locale guards).
# FILTER limits the tests discovered under the label, so that a suite's long
# tests can be discovered a second time under a label of their own. SERIAL
# runs each test alone (tests that need the cores to themselves, such as
# real-time audio under load).
function(bayvane_test_suite)
  cmake_parse_arguments(T "SERIAL" "NAME;LABEL;FILTER" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT BAYVANE_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  bayvane_warnings(${T_NAME})
  if(BAYVANE_UNITY_TESTS)
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BAYVANE_UNITY_BATCH})
    # A fixture in a source's anonymous namespace is a "header" type once the
    # source is included in a batch; its TEST_F classes still live in that batch alone.
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
    # Sources whose file-local names clash with a neighbour's compile on their own.
    foreach(source IN LISTS T_SOURCES)
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${absolute})
      if(relative IN_LIST BAYVANE_UNITY_APART)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} bayvane_testing GTest::gtest GTest::gmock GTest::gtest_main)
  set(filter)
  if(T_FILTER)
    set(filter TEST_FILTER ${T_FILTER})
  endif()
  set(serial)
  if(T_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${T_NAME} ${filter}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "BAYVANE_HEADLESS=1" ${serial}
    DISCOVERY_TIMEOUT 120)
endfunction()
