# Run by CPack after it installed the game into its staging folder, before the Debian package is
# made from it: Debian keeps games in /usr/games (a "games" package with nothing there is an error
# to lintian), and the game finds its data from there as from bin/, by <exe>/../share/brawler.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${staged}/bin/brawler)
  message(FATAL_ERROR "the staged package has no ${staged}/bin/brawler")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/brawler ${staged}/games/brawler)
file(GLOB left ${staged}/bin/*)
if(left)
  message(FATAL_ERROR "the staged package has more in bin/ than the game: ${left}")
endif()
file(REMOVE_RECURSE ${staged}/bin)
