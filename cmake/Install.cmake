# Installation in the GNU folders: the program with its private libraries and plug-ins in
# <libdir>/bayvane (it finds them, and the file naming its data folder, beside itself), a link to it
# in <bindir>, the data in <datadir>/bayvane, and the desktop entry, icons and AppStream metadata
# where desktops look for them.
set(BAYVANE_APP_ID org.bayvane.Bayvane)
set(BAYVANE_INSTALL_PRIVATE ${CMAKE_INSTALL_LIBDIR}/bayvane)
set(BAYVANE_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/bayvane)

if(TARGET Bayvane)
  set_target_properties(Bayvane PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS Bayvane RUNTIME DESTINATION ${BAYVANE_INSTALL_PRIVATE})
  foreach(library IN ITEMS TavoAPI pyro)
    if(TARGET ${library})
      set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${library} LIBRARY DESTINATION ${BAYVANE_INSTALL_PRIVATE})
    endif()
  endforeach()
  if(TARGET VuxFlash)
    install(FILES $<TARGET_FILE:VuxFlash> DESTINATION ${BAYVANE_INSTALL_PRIVATE} RENAME VuxFlash.so)
  endif()

  # The data folder, named relative to the program's folder as the loader expects ("/" + path).
  file(RELATIVE_PATH _bayvane_installed_data /${BAYVANE_INSTALL_PRIVATE} /${BAYVANE_INSTALL_DATA})
  file(WRITE ${CMAKE_BINARY_DIR}/install/Bayvane.ResourceLoader.xml
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceLoader>\n  <DataDirectory>/${_bayvane_installed_data}</DataDirectory>\n</ResourceLoader>\n")
  install(FILES ${CMAKE_BINARY_DIR}/install/Bayvane.ResourceLoader.xml DESTINATION ${BAYVANE_INSTALL_PRIVATE})

  # bin/bayvane: a relative link, so that the tree can move as a whole.
  file(RELATIVE_PATH _bayvane_link_target /${CMAKE_INSTALL_BINDIR} /${BAYVANE_INSTALL_PRIVATE}/Bayvane)
  install(CODE "
    set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/bayvane\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${_link}\")
    file(CREATE_LINK \"${_bayvane_link_target}\" \"\${_link}\" SYMBOLIC)
    message(STATUS \"Installing: \${_link} -> ${_bayvane_link_target}\")")
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${BAYVANE_INSTALL_DATA})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${BAYVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${BAYVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/gfx/icon/bayvane_${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BAYVANE_APP_ID}.png)
endforeach()

# The desktop entry and the metadata as desktops and software centres read them (scripts/setup installs the
# checkers). The installed tree itself is checked by the program's window test.
if(BAYVANE_TESTS)
  add_test(NAME install.desktop_entry COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/dist/${BAYVANE_APP_ID}.desktop)
  add_test(NAME install.appstream_metadata
    COMMAND appstreamcli validate --no-net ${CMAKE_SOURCE_DIR}/dist/${BAYVANE_APP_ID}.metainfo.xml)
  set_tests_properties(install.desktop_entry install.appstream_metadata PROPERTIES LABELS content)
endif()
