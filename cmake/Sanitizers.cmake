# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build; test runs
# abort on the first report so that a finding fails the test that caused it.
if(BAYVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
