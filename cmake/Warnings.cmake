# bayvane_warnings(target): the project's warning level on one target.
function(bayvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BAYVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
