# What `cmake --install` puts in place, and the Debian package (CPack) of the same:
#   bin/sorvanta                                   the program
#   libexec/sorvanta/sorvanta-settings             the settings dialog, which `sorvanta /c` runs
#   libexec/xscreensaver/sorvanta                  a link to it where the screen-saver hosts look
#                                                  for their programs (xfce4- and mate-screensaver
#                                                  accept them only from there)
#   share/xscreensaver/config/sorvanta.xml         XScreenSaver's settings entry
#   share/applications/screensavers/sorvanta.desktop  the xfce4/MATE theme
#   share/applications/sorvanta-settings.desktop   "Sorvanta settings" in the applications menu
#   share/man/man6/sorvanta.6                      the manual page
include(GNUInstallDirs)

install(TARGETS sorvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sorvanta-settings RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/sorvanta)
# The link is relative, so the tree works wherever it is unpacked (DESTDIR, the package's root).
file(RELATIVE_PATH SORVANTA_HACK_LINK /${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver /${CMAKE_INSTALL_BINDIR}/sorvanta)
install(CODE "
  set(hackdir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver\")
  file(MAKE_DIRECTORY \"\${hackdir}\")
  message(STATUS \"Installing: \${hackdir}/sorvanta -> ${SORVANTA_HACK_LINK}\")
  file(CREATE_LINK \"${SORVANTA_HACK_LINK}\" \"\${hackdir}/sorvanta\" SYMBOLIC)
")
install(FILES packaging/sorvanta.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES packaging/sorvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
install(FILES packaging/sorvanta-settings.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(VERSION ${PROJECT_VERSION})
configure_file(packaging/sorvanta.6 ${PROJECT_BINARY_DIR}/sorvanta.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/sorvanta.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvanta)
set(CPACK_PACKAGE_VENDOR "Sorvanta")
set(CPACK_PACKAGE_CONTACT "Sorvanta maintainers <sorvanta@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a burning hearth with a clock, the weather and a news ticker")
set(CPACK_PACKAGE_DESCRIPTION
    "An animated hearth with a looping crackle and a bar of gadgets (clock, weather, news ticker).\n\
Runs full screen by itself or inside XScreenSaver, xfce4-screensaver and mate-screensaver.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | xfce4-screensaver")
set(CPACK_STRIP_FILES ON)
include(CPack)
