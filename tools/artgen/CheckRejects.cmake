# Runs artgen on copies of DATA_DIR's descriptions, each with one bad edit,
# and fails unless every run stops with its error and writes nothing.
set(cases
  "escaping Source|<Source>project/Ground/grass</Source>|<Source>../../outside/grass</Source>|ground_elements.xml|does not name a file"
  "absolute Source|<Source>project/Ground/sand</Source>|<Source>/tmp/sand</Source>|ground_elements.xml|does not name a file"
  "frame too tall|<AnchorY>464</AnchorY>|<AnchorY>2000</AnchorY>|ground_elements.xml|cannot make a picture"
  "frames not a number|<Frames>6</Frames>|<Frames>six</Frames>|ground_elements.xml|is not a number"
  "escaping ElementPath|<ElementPath>Cabin</ElementPath>|<ElementPath>../Cabin</ElementPath>|buildings_info.xml|does not name a file"
  "no footprint|<BuildingSizeX>2</BuildingSizeX>|<BuildingSizeX>0</BuildingSizeX>|buildings_info.xml|cannot make a picture"
  "escaping InternalName|<InternalName>L_Cabin</InternalName>|<InternalName>../L_Cabin</InternalName>|buildings_info.xml|does not name a file"
  "start year out of range|<StartYear>1920</StartYear>|<StartYear>99990</StartYear>|levels.xml|cannot make year marks")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 what)
  list(GET parts 1 from)
  list(GET parts 2 to)
  list(GET parts 3 file)
  list(GET parts 4 expected)
  set(work ${WORK_DIR}/case)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/data/xml/maps)
  file(COPY ${DATA_DIR}/xml/maps/Varno.xml DESTINATION ${work}/data/xml/maps)
  file(COPY ${DATA_DIR}/xml/ground_elements.xml ${DATA_DIR}/xml/buildings_info.xml ${DATA_DIR}/xml/levels.xml
    DESTINATION ${work}/data/xml)
  file(READ ${work}/data/xml/${file} text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: ${file} no longer holds ${from}")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${work}/data/xml/${file} "${text}")
  execute_process(COMMAND ${GENERATOR} ${work}/data ${work}/out/inner RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: artgen accepted the description")
  endif()
  string(FIND "${err}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${what}: expected \"${expected}\", got: ${err}")
  endif()
  file(GLOB_RECURSE written ${work}/out/* ${work}/outside/*)
  if(written)
    message(FATAL_ERROR "${what}: artgen wrote ${written}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR}/case)
