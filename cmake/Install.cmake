# The installed layout, in two packages:
# - quobble (component game): games/quobble (stripped), the resources in share/quobble/ (the game
#   looks there from games/), the desktop entry, the icon, the man page, the copyright and changelog;
#   the fonts are Debian's (fonts-lato, fonts-league-spartan), linked from the resources;
# - quobble-tools (component tools): games/quobble-sim, the designers' simulator, and its man page.
# CPack's .debs depend on the libraries dpkg-shlibdeps reads off the executables and on those the game
# loads while it runs (libcurl, SDL2_mixer), and the tools on the game they drive.
include(GNUInstallDirs)
# Installing (and packaging) builds what it installs, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(QUOBBLE_GAMES_DIR games)
set(QUOBBLE_PACKAGE_RELEASE 1)

install(TARGETS quobble RUNTIME DESTINATION ${QUOBBLE_GAMES_DIR} COMPONENT game)
if(TARGET quobble-sim)
  install(TARGETS quobble-sim RUNTIME DESTINATION ${QUOBBLE_GAMES_DIR} COMPONENT tools)
endif()
# Stripped whether or not the install is run with --strip (CPack's staging install included).
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUOBBLE_GAMES_DIR}/quobble\")" COMPONENT game)
  if(TARGET quobble-sim)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUOBBLE_GAMES_DIR}/quobble-sim\")" COMPONENT tools)
  endif()
endif()

# The fonts Debian packages are linked to Debian's copies (relative links, from share/quobble/Fonts),
# not shipped twice.
set(QUOBBLE_DEBIAN_FONTS
  "Lato-Regular.ttf=../../fonts/truetype/lato/Lato-Regular.ttf"
  "Lato-Bold.ttf=../../fonts/truetype/lato/Lato-Bold.ttf"
  "LeagueSpartan-Bold.otf=../../fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"
  "LeagueSpartan-Black.otf=../../fonts/opentype/league-spartan/LeagueSpartan-Black.otf")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quobble COMPONENT game
        PATTERN "Fonts/*.ttf" EXCLUDE PATTERN "Fonts/*.otf" EXCLUDE PATTERN "Fonts/OFL-*.txt" EXCLUDE)
foreach(entry ${QUOBBLE_DEBIAN_FONTS})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 font)
  list(GET pair 1 target)
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/quobble/Fonts\")
    file(CREATE_LINK \"${target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/quobble/Fonts/${font}\" SYMBOLIC)"
    COMPONENT game)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quobble.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/resources/Icon/app_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME quobble.png COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/art/Icon/app_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quobble.svg COMPONENT game)

# Man pages and the changelog compressed as Debian wants them (gzip -9n: no name, no time stamp).
set(QUOBBLE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${QUOBBLE_PACKAGING_OUT})
foreach(source quobble.6 quobble-sim.6 changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source})
  execute_process(COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/${source}
                  OUTPUT_FILE ${QUOBBLE_PACKAGING_OUT}/${source}.gz)
endforeach()
install(FILES ${QUOBBLE_PACKAGING_OUT}/quobble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${QUOBBLE_PACKAGING_OUT}/quobble-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT tools)
foreach(component_package "game;quobble" "tools;quobble-tools")
  list(GET component_package 0 component)
  list(GET component_package 1 package)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  install(FILES ${QUOBBLE_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          RENAME changelog.Debian.gz COMPONENT ${component})
  # The packages are not uploaded to Debian, so no bug of its tracker announces them.
  file(WRITE ${QUOBBLE_PACKAGING_OUT}/${package}.lintian-overrides
       "# Not an upload to Debian: no bug of its tracker announces the package.\n${package}: initial-upload-closes-no-bugs\n")
  install(FILES ${QUOBBLE_PACKAGING_OUT}/${package}.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME ${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "Quobble")
set(CPACK_PACKAGE_CONTACT "Quobble <games@quobble.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUOBBLE_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quobble.invalid/")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quobble)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quobble-tools)
# Loaded while the game runs (the configuration download, the sound), so dpkg-shlibdeps cannot see
# them; and the fonts its resources link to.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libcurl4 (>= 7.16.2), libsdl2-mixer-2.0-0 (>= 2.0.2), fonts-lato, fonts-league-spartan")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "quobble (= ${PROJECT_VERSION}-${QUOBBLE_PACKAGE_RELEASE})")
set(CPACK_DEBIAN_GAME_DESCRIPTION "casual food-counter game: fill the orders before the countdown runs out
Quobble is a game for a window held upright, like a phone: the player runs a
food counter, drags foods from eight slots onto a paper bag to fill each
customer's order against a countdown, earns money and up to three stars a
level, and buys new foods from a food truck that comes every few levels.
.
Six themed episodes, from Chinese food to ice cream, each with its own foods
and customers. Levels are generated from the episode's tuning, which the game
downloads at start from its configuration host when one is set.")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "balance simulator and configuration tools for Quobble
quobble-sim plays a Quobble configuration file headless through the real game
with its player bot, many players at once, and reports per level: star
shares and means with their intervals, failure rates, money percentiles and
the truck's economy. It sweeps configuration fields, the player's skill and
its way with ads, compares two runs side by side, and reads the game's
analytics files back into the same rows.")
include(CPack)
