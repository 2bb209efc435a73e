# cmake -DNM=<nm> -DLIBRARY=<libTavoAPI.so> -P CheckExports.cmake
# Fails unless the library defines exactly the four exported functions.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected TavoEvent TavoEvent_F TavoInit TavoShutdown)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "libTavoAPI.so exports [${names}], expected [${expected}]")
endif()
message(STATUS "exports: ${names}")
