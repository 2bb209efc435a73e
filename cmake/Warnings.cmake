# bayvane_warnings(target): the house warning level on one target; with
# BAYVANE_WERROR every warning fails the build.
set(BAYVANE_WARNING_FLAGS
  -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Woverloaded-virtual -Wduplicated-cond)
# Not -Wnull-dereference: it only acts with optimisation, and there g++ 12 reports
# the standard library's own stream buffers (istreambuf_iterator reads) as null.

function(bayvane_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${BAYVANE_WARNING_FLAGS}>)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion>)
  if(BAYVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
