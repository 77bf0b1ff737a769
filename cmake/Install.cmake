# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB` in a build folder). The desktop entry, the icon and the
# metainfo all carry the program's desktop name, DRIMO_APP_ID.
include(GNUInstallDirs)

install(TARGETS drimo drimo-worksheet drimo-records drimo-server
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pupil's window's modules, in the folder it looks in (files/Modules.h);
# shared objects are not executables.
install(TARGETS drimo-printing drimo-record LIBRARY DESTINATION ${DRIMO_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(DRIMO_DIST ${PROJECT_SOURCE_DIR}/dist)
# The pupils' window, its review ("ドリモ ふくしゅう") and the teachers' worksheet
# window ("ドリモ プリント").
install(FILES ${DRIMO_DIST}/${DRIMO_APP_ID}.desktop ${DRIMO_DIST}/${DRIMO_APP_ID}.Review.desktop
              ${DRIMO_DIST}/${DRIMO_APP_ID}.Worksheet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DRIMO_DIST}/${DRIMO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DRIMO_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Debian wants a copyright file and a compressed changelog in every package.
set(DRIMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(DRIMO_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
string(TIMESTAMP DRIMO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${DRIMO_DIST}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${DRIMO_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${DRIMO_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(drimo_changelog ALL DEPENDS ${DRIMO_CHANGELOG})
install(FILES ${DRIMO_DIST}/copyright ${DRIMO_CHANGELOG} DESTINATION ${DRIMO_DOC_DIR})
# drimo-server's systemd unit, as an example the school's IT person copies
# once the settings are made: a family's computer never starts a server.
# Its program's path is the installed one, known only when installing (the
# package installs under /usr).
install(CODE "set(drimo_unit_source [[${DRIMO_DIST}/drimo-server.service]])
              set(drimo_unit_built [[${CMAKE_CURRENT_BINARY_DIR}/drimo-server.service]])
              set(drimo_bindir [[${CMAKE_INSTALL_BINDIR}]])")
install(CODE [[
  file(READ "${drimo_unit_source}" unit)
  string(REPLACE "/usr/local/bin/" "${CMAKE_INSTALL_PREFIX}/${drimo_bindir}/" unit "${unit}")
  file(WRITE "${drimo_unit_built}" "${unit}")
]])
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/drimo-server.service
        DESTINATION ${DRIMO_DOC_DIR}/examples)
# The guide the unit names for its setting up.
install(FILES ${PROJECT_SOURCE_DIR}/docs/it-person.md DESTINATION ${DRIMO_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ドリモ developers <drimo@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "division practice for primary-school pupils")
set(CPACK_PACKAGE_DESCRIPTION
    "ドリモ shows one division at a time in large digits and takes the answer\n"
    "digit by digit from an on-screen keypad or the keyboard, judging every\n"
    "digit at once. Drills of 10 to 100 problems: divisions that come out\n"
    "even, divisions with a remainder, or a list of harder problems.\n"
    "drimo-worksheet prints question and answer sheets for the times tables\n"
    "and division. drimo-server serves the drill to a school's browsers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/drimo/drimo")
# The libraries (Qt 6 Widgets and PrintSupport, libjpeg-turbo, SQLite, the
# C++ runtime) come from dpkg-shlibdeps; SQLite is named as well, since the
# learning record is useless without it; the fonts and Qt's Japanese
# translations for its own dialogs are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsqlite3-0, libpq5, libqt6charts6, fonts-morisawa-bizud-gothic, fonts-klee, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
