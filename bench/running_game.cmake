bayvane_benchmark(running_game SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/running_game.cpp
  ${CMAKE_SOURCE_DIR}/game/model/testing/BuildingCatalogue.cpp
  ${CMAKE_SOURCE_DIR}/game/model/testing/ContentMutator.cpp
  LIBRARIES city_core bayvane_testing)
