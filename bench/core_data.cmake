bayvane_benchmark(core_data SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core_data.cpp LIBRARIES vux_core)
