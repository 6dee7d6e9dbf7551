# SPDX-License-Identifier: GPL-2.0-or-later
# What 'cmake --install' puts in place, and the .deb that 'cpack -G DEB' makes of it, in Debian's places:
# the game and its disc tool in games/, the free demo disc in share/games/ostrelzorv/, a desktop
# entry, the icon, the AppStream metainfo, a man page for each program (gzipped), and in
# share/doc/ostrelzorv/ the machine-readable copyright and the changelog.
set(ZORV_APP_ID "org.ostrelzorv.ostrelzorv")
set(ZORV_PACKAGE_NAME "ostrelzorv")
set(ZORV_GENERATED_DIR "${CMAKE_BINARY_DIR}/install-files")

# The free demo disc, built by the disc tool: the installed game plays it when the player has no disc
set(ZORV_DEMO_DISC "${ZORV_GENERATED_DIR}/ZorvDemo.img")
add_custom_command(
    OUTPUT "${ZORV_DEMO_DISC}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZORV_GENERATED_DIR}"
    COMMAND $<TARGET_FILE:zorvdisc> demo "${ZORV_DEMO_DISC}"
    DEPENDS zorvdisc
    COMMENT "Building the free demo disc"
    VERBATIM)

# Man pages and the changelog, their version filled in and gzipped as Debian wants them (-n: no time stamp)
set(ZORV_GZIPPED "")
set(VERSION "${PROJECT_VERSION}")
foreach(page IN ITEMS "data/man/ostrelzorv.6" "data/man/zorvdisc.1" "data/debian/changelog.in")
    get_filename_component(name "${page}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    configure_file("${PROJECT_SOURCE_DIR}/${page}" "${ZORV_GENERATED_DIR}/${name}" @ONLY)
    add_custom_command(
        OUTPUT "${ZORV_GENERATED_DIR}/${name}.gz"
        COMMAND gzip -9 -n -f -k "${ZORV_GENERATED_DIR}/${name}"
        DEPENDS "${ZORV_GENERATED_DIR}/${name}"
        VERBATIM)
    list(APPEND ZORV_GZIPPED "${ZORV_GENERATED_DIR}/${name}.gz")
endforeach()
add_custom_target(installfiles ALL DEPENDS "${ZORV_DEMO_DISC}" ${ZORV_GZIPPED})

install(TARGETS ostrelzorv RUNTIME DESTINATION "${ZORV_GAME_INSTALL_DIR}")
install(TARGETS zorvdisc RUNTIME DESTINATION "${ZORV_GAME_INSTALL_DIR}")
install(FILES "${ZORV_DEMO_DISC}" DESTINATION "${ZORV_DATA_INSTALL_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/data/${ZORV_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${ZORV_GENERATED_DIR}/ostrelzorv.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${ZORV_GENERATED_DIR}/zorvdisc.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${PROJECT_SOURCE_DIR}/data/debian/copyright" "${ZORV_GENERATED_DIR}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${ZORV_PACKAGE_NAME}")

set(CPACK_PACKAGE_NAME "${ZORV_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Ostrel Zorv developers")
set(CPACK_PACKAGE_CONTACT "Ostrel Zorv developers <developers@ostrelzorv.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop port of the 3DO edition of the shooter Zorv")
# The extended description (below the summary), its lines within 80 columns
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ostrel Zorv plays the 3DO console edition of the first-person shooter Zorv
from the player's own disc image, or from the free demo disc installed with
it, in a window or fullscreen, with keyboard, mouse or game controller.

The disc tool zorvdisc lists and extracts disc images and builds discs,
images, sounds and levels for mods.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ostrelzorv.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Installed programs carry no debugging sections: those name the build's source files
set(CPACK_STRIP_FILES ON)
# The dependencies are those of the shared libraries the programs link
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
