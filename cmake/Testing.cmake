include(GoogleTest)
set(BAYVANE_GTEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest-groups.cmake)

# bayvane_test_compile_options(target): BAYVANE_TEST_COMPILE_OPTIONS on a test or
# fuzz replay program or a library only the tests link, after the build type's
# flags (the last -O wins), so that a build can compile the libraries under test
# as another build does (and share their objects through ccache) while its test
# programs compile quicker.
function(bayvane_test_compile_options target)
  if(BAYVANE_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE ${BAYVANE_TEST_COMPILE_OPTIONS})
  endif()
endfunction()

# bayvane_test_suite(NAME name LABEL label [FILTER gtest-filter] [SERIAL] [NATIVE] [TEST_SECONDS s]
#                    SOURCES ... LIBRARIES ...)
# One GoogleTest executable per subsystem folder, discovered by CTest and
# labelled with its subsystem so that `ctest -L <label>` runs it alone. Every
# suite links bayvane_testing (temporary folder, environment and locale guards).
# FILTER limits the tests discovered under the label, so that a suite's long
# tests can be discovered a second time under a label of their own. SERIAL
# runs each test alone (tests that need the cores to themselves, such as
# real-time audio under load). TEST_SECONDS, about what one test takes in the
# sanitized build, makes each group's COST, so that a parallel run starts the
# longest groups first instead of ending with one of them alone. NATIVE runs the
# suite's program itself where the others run under CMAKE_CROSSCOMPILING_EMULATOR
# (valgrind in the memcheck build): for tests of what such a tool replaces.
function(bayvane_test_suite)
  cmake_parse_arguments(T "SERIAL;NATIVE" "NAME;LABEL;FILTER;TEST_SECONDS" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT BAYVANE_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NATIVE)
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "")
  endif()
  bayvane_warnings(${T_NAME})
  bayvane_test_compile_options(${T_NAME})
  bayvane_sanitize_test_sources(${T_NAME})
  if(BAYVANE_UNITY_BUILD)
    # A fixture in a source's anonymous namespace is a "header" type once the
    # source is included in a batch; its TEST_F classes still live in that batch alone.
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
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
  if(BAYVANE_TEST_GROUPS AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    bayvane_gtest_groups(${T_NAME} LABEL ${T_LABEL} FILTER "${T_FILTER}" SERIAL ${T_SERIAL}
      TEST_SECONDS "${T_TEST_SECONDS}")
  else()
    gtest_discover_tests(${T_NAME} ${filter}
      PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "BAYVANE_HEADLESS=1" ${serial}
      DISCOVERY_TIMEOUT 120)
  endif()
endfunction()

# bayvane_gtest_groups(target LABEL label [FILTER gtest-filter] [SERIAL bool] [TEST_SECONDS s])
# Registers the target's tests with CTest a suite at a time (see gtest-groups.cmake),
# listed after each build of the target as gtest_discover_tests does.
function(bayvane_gtest_groups target)
  cmake_parse_arguments(G "" "LABEL;FILTER;SERIAL;TEST_SECONDS" "" ${ARGN})
  set(groups_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${groups_file}
      -D LABEL=${G_LABEL} "-D FILTER=${G_FILTER}" -D SERIAL=${G_SERIAL}
      -D GROUP_SIZE=${BAYVANE_TEST_GROUP_SIZE} "-D TEST_SECONDS=${G_TEST_SECONDS}" -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
      -P ${BAYVANE_GTEST_GROUPS_SCRIPT}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS \"${groups_file}\")\n"
    "  include(\"${groups_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
