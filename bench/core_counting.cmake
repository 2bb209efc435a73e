bayvane_benchmark(core_counting SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core_counting.cpp LIBRARIES vux_core)
