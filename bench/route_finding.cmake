bayvane_benchmark(route_finding SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/route_finding.cpp LIBRARIES city_core)
