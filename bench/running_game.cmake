bayvane_benchmark(running_game SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/running_game.cpp LIBRARIES city_core bayvane_testing)
