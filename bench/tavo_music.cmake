# Mixing cost per tick of a whole project through the runtime (preloaded and
# streamed Ogg voices over buses), and how long a first event holds the audio lock.
if(TARGET tavo_core AND TARGET tavo_testclips)
  bayvane_benchmark(tavo_music SOURCES ${CMAKE_CURRENT_LIST_DIR}/tavo_music.cpp
    LIBRARIES tavo_core tavo_testclips)
endif()
