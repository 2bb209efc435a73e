# The libFuzzer build (scripts/fuzz): clang instruments the whole tree for
# coverage with AddressSanitizer and UBSan; only the harnesses link the fuzzer's main.
if(BAYVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BAYVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_fuzz})
  add_link_options(-fsanitize=address,undefined)
  # The house flags name one g++-only warning.
  add_compile_options(-Wno-unknown-warning-option)
endif()
