# Decoding cost of one streamed Ogg Vorbis voice per 20 ms tick, and of preloading a clip.
if(TARGET tavo_core AND TARGET tavo_testclips)
  bayvane_benchmark(StreamDecode SOURCES ${CMAKE_CURRENT_LIST_DIR}/StreamDecode.cpp LIBRARIES tavo_core tavo_testclips)
endif()
