# What `cmake --install` puts where, and the Debian package made from the same rules
# (scripts/package.sh). The game finds its data from its own place (<bin>/../share/brawler), so the
# tree can be installed under any prefix and an installed game never reads the source tree.
set(BRAWLER_APP_ID io.github.brawler_game.Brawler)
# Installing and packaging take the tree as it is built and build nothing first: the package test
# runs beside other tests that run the game, and a build then would relink it under them (and
# stop on another's half-made change). scripts/package.sh builds before it packages.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(brawler_data ${CMAKE_INSTALL_DATADIR}/brawler)

install(TARGETS brawler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The arena layouts and body descriptions are only read while building (the navigation and fighter
# meshes made from them are installed instead).
install(FILES ${CMAKE_SOURCE_DIR}/content/build.json DESTINATION ${brawler_data})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/anim ${CMAKE_SOURCE_DIR}/content/scenes
                  ${CMAKE_SOURCE_DIR}/content/templates DESTINATION ${brawler_data})
install(DIRECTORY ${CMAKE_BINARY_DIR}/generated/sounds ${CMAKE_BINARY_DIR}/generated/nav
                  ${CMAKE_BINARY_DIR}/generated/meshes DESTINATION ${brawler_data}/generated)

# The menu entry, its icon at every size a desktop asks for, and the software centre's listing.
install(FILES ${CMAKE_SOURCE_DIR}/data/${BRAWLER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${BRAWLER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 192 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/png/brawler-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BRAWLER_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/brawler.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRAWLER_APP_ID}.svg)

# The manual page and the package's changelog are installed compressed, as Debian keeps them (man
# reads either). gzip -n leaves out the time, so two builds make the same file.
set(brawler_changelog ${CMAKE_BINARY_DIR}/install/changelog)
configure_file(${CMAKE_SOURCE_DIR}/cmake/install/changelog.in ${brawler_changelog} @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/install/brawler.6.gz ${CMAKE_BINARY_DIR}/install/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/brawler.6 > ${CMAKE_BINARY_DIR}/install/brawler.6.gz
  COMMAND gzip -9nc ${brawler_changelog} > ${CMAKE_BINARY_DIR}/install/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/brawler.6 ${brawler_changelog}
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(brawler_install_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/install/brawler.6.gz
                                                  ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/brawler.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz ${CMAKE_SOURCE_DIR}/cmake/install/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (scripts/package.sh runs cpack). Its dependencies are read off the libraries
# the game links. It needs no maintainer scripts: the menu and icon caches are refreshed by the
# desktop's own dpkg triggers, and the player's save and settings live in the home folder, which
# removing the package leaves alone.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brawler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brawler developers <brawler@brawler-game.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D melee fighting game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick a fighter and one of ten arenas and fight an enemy that gets faster and
tougher level by level: walk in, block its strikes with the shield and punch
back. Wins pay coins, which buy three more fighters. Plays with keyboard,
mouse, gamepad or touch.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/install/DebianLayout.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brawler-game.github.io/")
include(CPack)
