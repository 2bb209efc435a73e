# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build; test runs
# abort on the first report so that a finding fails the test that caused it.
if(BAYVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
  # Sanitized programs are not position-independent: the instrumentation's data
  # holds millions of pointers, and a PIE relocates every one of them at each
  # start (about half a second of each test process). A program whose tests
  # read its own load address and offsets sets BAYVANE_KEEP_PIE.
  add_link_options("$<$<AND:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>,$<NOT:$<BOOL:$<TARGET_PROPERTY:BAYVANE_KEEP_PIE>>>>:-no-pie>")
endif()

# bayvane_sanitize_test_sources(target)
# The test sources' undefined-behaviour checks stop at the faulty instruction
# (SIGILL, reported with its stack by AddressSanitizer's handle_sigill) instead
# of calling the runtime's reporter: the reporting calls double the compile time
# of the templates every test instantiates. The checks are the same but the
# dynamic-type (vptr) check, which needs the runtime; the code under test keeps
# the full reports.
function(bayvane_sanitize_test_sources target)
  if(BAYVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize-undefined-trap-on-error)
  endif()
endfunction()
