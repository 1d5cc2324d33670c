# What `cmake --install` puts in place, and the Debian package (CPack) of the same:
#   bin/sorvanta                                   the program
#   libexec/sorvanta/sorvanta-settings             the settings dialog, which `sorvanta /c` runs
#   libexec/sorvanta/sorvanta-fetch                the fetch helper, which fetches the feeds (the
#                                                  one program that links libcurl)
#   libexec/xscreensaver/sorvanta                  a link to it where the screen-saver hosts look
#                                                  for their programs (xfce4- and mate-screensaver
#                                                  accept them only from there)
#   share/xscreensaver/config/sorvanta.xml         XScreenSaver's settings entry
#   share/applications/screensavers/sorvanta.desktop  the xfce4/MATE theme
#   share/applications/sorvanta-settings.desktop   "Sorvanta settings" in the applications menu
#   share/man/man6/sorvanta.6.gz                   the manual page
#   share/doc/sorvanta/copyright                   every file group's licence (Debian's DEP-5 form)
#   share/doc/sorvanta/changelog.gz                the release history
#
# The package is made the way Debian's own are: the manual page and the changelog compressed with
# `gzip -9n` (no name, no time stamp, so the bytes depend only on the text), the programs stripped
# of their symbols and of the compilers' .comment notes as dh_strip does, a maintainer address of
# the project's own. The package's dependencies come from dpkg-shlibdeps; xdg-utils is recommended
# because F2, F3 and "More screensavers" open pages through xdg-open, ca-certificates because the
# weather is fetched over HTTPS with the certificates checked, and the screen-saver hosts are
# suggested.
include(GNUInstallDirs)
set(SORVANTA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/sorvanta)

install(TARGETS sorvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sorvanta-fetch RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/sorvanta)
set(SORVANTA_PROGRAMS "${CMAKE_INSTALL_BINDIR}/sorvanta" "${CMAKE_INSTALL_LIBEXECDIR}/sorvanta/sorvanta-fetch")
if(TARGET sorvanta-settings)
  install(TARGETS sorvanta-settings RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/sorvanta)
  list(APPEND SORVANTA_PROGRAMS "${CMAKE_INSTALL_LIBEXECDIR}/sorvanta/sorvanta-settings")
endif()
# A stripped install (CPack's, or `cmake --install --strip`) also drops the .comment section, which
# only names the compilers that built the objects.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${SORVANTA_PROGRAMS})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"objcopy could not remove .comment from \${program}\")
      endif()
    endforeach()
  endif()
")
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

# The manual page and the changelog carry the version; both are compressed at build time.
set(VERSION ${PROJECT_VERSION})
find_program(SORVANTA_GZIP gzip REQUIRED)
set(SORVANTA_COMPRESSED)
foreach(doc sorvanta.6 changelog)
  configure_file(packaging/${doc} ${PROJECT_BINARY_DIR}/packaging/${doc} @ONLY)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${SORVANTA_GZIP} -9n -c ${PROJECT_BINARY_DIR}/packaging/${doc} > ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${doc}
    COMMENT "Compressing ${doc}"
    VERBATIM)
  list(APPEND SORVANTA_COMPRESSED ${PROJECT_BINARY_DIR}/packaging/${doc}.gz)
endforeach()
add_custom_target(sorvanta_docs ALL DEPENDS ${SORVANTA_COMPRESSED})
install(FILES ${PROJECT_BINARY_DIR}/packaging/sorvanta.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz packaging/copyright DESTINATION ${SORVANTA_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvanta)
set(CPACK_PACKAGE_VENDOR "Sorvanta")
set(CPACK_PACKAGE_CONTACT "Sorvanta maintainers <maintainers@sorvanta.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a burning hearth with a clock, the weather and a news ticker")
# The extended description: lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "An animated stone fireplace at night: logs burning on an iron grate, a glowing
bed of embers and a looping crackle, with a bar of gadgets along the bottom
of the screen: a clock, the weather with tomorrow's forecast, and a news
ticker fed from any RSS or Atom feed.
.
It runs full screen by itself (started by an idle watcher) or inside
XScreenSaver, xfce4-screensaver and mate-screensaver, and has a settings
dialog of its own. The weather and news gadgets are off until switched on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sorvanta.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | xfce4-screensaver, swayidle, qt6-wayland")
set(CPACK_STRIP_FILES ON)
# xz, as dpkg-deb compresses Debian's own packages.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
