bayvane_benchmark(tavo_project_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavo_project_load.cpp LIBRARIES tavo_core)
