# The teachers' worksheet window is a program of its own on the desktop:
# "ドリモ プリント" starts drimo-worksheet without arguments, with the icon of
# ドリモ. Its entry goes beside the pupils' one.
include(GNUInstallDirs)

install(TARGETS drimo-worksheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/io.github.drimo.Drimo.Worksheet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
