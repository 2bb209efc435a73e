# Lists a GoogleTest program's tests and writes a CTest file that runs them in
# groups: one CTest test per GoogleTest suite (a long suite split into parts of
# at most GROUP_SIZE tests), one process each, instead of one process per test.
# A sanitized test program spends up to a second starting and ending; grouped,
# that cost is paid once a group.
#   cmake -D EXE=... -D OUT=... -D LABEL=... [-D FILTER=...] [-D SERIAL=1]
#         [-D GROUP_SIZE=12] [-D TEST_SECONDS=1] [-D WORKING_DIRECTORY=...] -P gtest-groups.cmake
# Each group's COST is its number of tests times TEST_SECONDS: ctest starts the
# costliest first.
foreach(required EXE OUT LABEL)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "gtest-groups: ${required} is not set")
  endif()
endforeach()
if(NOT GROUP_SIZE)
  set(GROUP_SIZE 12)
endif()
if(NOT TEST_SECONDS)
  set(TEST_SECONDS 1)
endif()

set(list_args --gtest_list_tests)
if(FILTER)
  list(APPEND list_args "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env BAYVANE_HEADLESS=1 "${EXE}" ${list_args}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gtest-groups: ${EXE} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# The listing: "Suite." lines, then the suite's tests indented by two spaces;
# value- and type-parameterised names carry a "  # ..." comment.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " +#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_")
      list(APPEND suites "${suite}")
    endif()
    set("tests_${suite}")
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND "tests_${suite}" "${suite}.${test}")
    endif()
  endif()
endforeach()

set(serial_property)
if(SERIAL)
  set(serial_property "RUN_SERIAL TRUE")
endif()
set(content "# Written by gtest-groups.cmake from ${EXE}\n")
foreach(suite IN LISTS suites)
  set(tests ${tests_${suite}})
  list(LENGTH tests count)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR parts "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  math(EXPR last_part "${parts} - 1")
  foreach(part RANGE ${last_part})
    math(EXPR first "${part} * ${GROUP_SIZE}")
    list(SUBLIST tests ${first} ${GROUP_SIZE} group)
    list(LENGTH group group_count)
    string(JOIN ":" filter ${group})
    set(name "${suite}")
    if(parts GREATER 1)
      math(EXPR number "${part} + 1")
      set(name "${suite}[${number}/${parts}]")
    endif()
    # Each test keeps the five minutes it would have alone.
    math(EXPR timeout "300 * ${group_count}")
    math(EXPR cost "${TEST_SECONDS} * ${group_count}")
    string(APPEND content
      "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==]"
      " ENVIRONMENT BAYVANE_HEADLESS=1 TIMEOUT ${timeout} COST ${cost}"
      " WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] ${serial_property})\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${content}")
