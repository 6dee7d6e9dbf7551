# SPDX-License-Identifier: GPL-2.0-or-later
# What 'cmake --install' puts in place, and the .deb that 'cpack -G DEB' makes of it: the game and the disc
# tool in bin/, and in share/ a desktop entry, the icon, the AppStream metainfo and a man page for each
# program, written from its --help.
include(GNUInstallDirs)

set(ZORV_APP_ID "org.ostrelzorv.OstrelZorv")
set(ZORV_MAN_DIR "${CMAKE_BINARY_DIR}/man")

add_custom_command(
    OUTPUT "${ZORV_MAN_DIR}/ostrelzorv.6" "${ZORV_MAN_DIR}/zorvdisc.1"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:ostrelzorv> -DNAME=ostrelzorv -DSECTION=6
            "-DSUMMARY=play the 3DO edition of Zorv from its disc image" -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${ZORV_MAN_DIR}/ostrelzorv.6 -P "${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:zorvdisc> -DNAME=zorvdisc -DSECTION=1
            "-DSUMMARY=inspect and build Ostrel Zorv disc images" -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${ZORV_MAN_DIR}/zorvdisc.1 -P "${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake"
    DEPENDS ostrelzorv zorvdisc "${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake"
    COMMENT "Writing the man pages from --help"
    VERBATIM)
add_custom_target(manpages ALL DEPENDS "${ZORV_MAN_DIR}/ostrelzorv.6" "${ZORV_MAN_DIR}/zorvdisc.1")

install(TARGETS ostrelzorv zorvdisc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${ZORV_MAN_DIR}/ostrelzorv.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ZORV_MAN_DIR}/zorvdisc.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_PACKAGE_NAME "ostrelzorv")
set(CPACK_PACKAGE_VENDOR "Ostrel Zorv developers")
set(CPACK_PACKAGE_CONTACT "Ostrel Zorv developers <ostrelzorv@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop port of the 3DO edition of the shooter Zorv")
set(CPACK_PACKAGE_DESCRIPTION "Plays the 3DO console edition of Zorv from the user's own disc image, or from the free demo disc that the included disc tool builds.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
# Installed programs carry no debugging sections: those name the build's source files
set(CPACK_STRIP_FILES ON)
# The dependencies are those of the shared libraries the programs link
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
