# Mixing cost per 20 ms tick, beside a plain reference loop built with the same flags.
if(TARGET tavo_core)
  bayvane_benchmark(MixTick SOURCES ${CMAKE_CURRENT_LIST_DIR}/MixTick.cpp LIBRARIES tavo_core)
endif()
