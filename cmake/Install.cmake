# The installed layout: bin/quobble (stripped), bin/quobble-sim, the resources in share/quobble/ (the
# game looks there from bin/), the desktop entry and the icon; and CPack's .deb of it, whose
# dependencies dpkg-shlibdeps reads off the executables (the runtime libraries only).
include(GNUInstallDirs)
# Installing (and packaging) builds what it installs, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS quobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quobble-sim)
  install(TARGETS quobble-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Stripped whether or not the install is run with --strip (CPack's staging install included).
if(CMAKE_STRIP)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quobble\")")
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quobble)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/quobble.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/Icon/app_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps RENAME quobble.png)
install(FILES ${CMAKE_SOURCE_DIR}/art/Icon/app_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quobble.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "Quobble")
set(CPACK_PACKAGE_CONTACT "Quobble <games@quobble.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual food-counter game: fill the orders before the countdown runs out")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quobble.invalid/")
include(CPack)
