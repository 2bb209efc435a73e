include(GoogleTest)

# bayvane_test_suite(NAME name LABEL label SOURCES ... LIBRARIES ...)
# One GoogleTest executable per subsystem folder, discovered by CTest and
# labelled with its subsystem so that `ctest -L <label>` runs it alone. Every
# suite links bayvane_testing (temporary folder, environment and locale guards).
function(bayvane_test_suite)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT BAYVANE_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  bayvane_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} bayvane_testing GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "BAYVANE_HEADLESS=1"
    DISCOVERY_TIMEOUT 120)
endfunction()
