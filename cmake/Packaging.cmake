# Installing like a desktop program: the executable, its menu entry and its
# icon in the standard places, and a Debian package (cpack -G DEB) whose
# dependencies are read from what the executable links.
include(GNUInstallDirs)

set(TICKERLY_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tickerly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TICKERLY_PACKAGING_DIR}/tickerly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TICKERLY_PACKAGING_DIR}/tickerly.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantelo)
set(CPACK_PACKAGE_VENDOR Pellucid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop stock-quote ticker")
set(CPACK_PACKAGE_DESCRIPTION
    "Vantelo shows the quotes of a watch list - Shanghai and Shenzhen A-shares, Hong Kong \
securities, index futures and world indexes - in a small, borderless, semi-transparent \
window that stays on top, grouped into sectors the user names.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantelo developers <vantelo@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries come from dpkg-shlibdeps; the font is no library but
# the windows' Chinese captions need it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)

if(TICKERLY_BUILD_TESTS)
    add_test(NAME Packaging.InstallsAndBuildsADebWithItsDependencies
             COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${TICKERLY_PACKAGING_DIR}/CheckPackage.cmake)
endif()
