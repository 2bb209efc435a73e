bayvane_benchmark(city_model SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/city_model.cpp LIBRARIES city_core)
