# Installing like a desktop program: the executable, its menu entry, its
# icon, its software-centre entry (AppStream metainfo) with a screenshot and
# its manual page in the standard places, and a Debian package (cpack -G DEB)
# whose dependencies are read from what the executable links.
include(GNUInstallDirs)

set(TICKERLY_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tickerly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TICKERLY_PACKAGING_DIR}/tickerly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TICKERLY_PACKAGING_DIR}/tickerly.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TICKERLY_PACKAGING_DIR}/tickerly.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Software centres take the screenshot from the web: the one installed here
# is to be published at TICKERLY_WEB_URL/screenshots/chart.png.
set(TICKERLY_WEB_URL "https://vantelo.example" CACHE STRING
    "Where the project's pages and the software centres' screenshot are published")
set(TICKERLY_METAINFO ${CMAKE_BINARY_DIR}/org.pellucid.vantelo.metainfo.xml)
configure_file(${TICKERLY_PACKAGING_DIR}/org.pellucid.vantelo.metainfo.xml.in ${TICKERLY_METAINFO} @ONLY)
install(FILES ${TICKERLY_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The screenshot is drawn by the program itself, from its simulated market.
install(CODE "
    set(shots \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tickerly/screenshots\")
    set(data \"${CMAKE_BINARY_DIR}/screenshot-data\")
    file(REMOVE_RECURSE \${data})
    file(MAKE_DIRECTORY \${shots} \${data})
    execute_process(COMMAND \"$<TARGET_FILE:tickerly>\" chart sh600000 --size 800x600 --data-dir \${data}
                            --png \${shots}/chart.png RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(WARNING \"the screenshot could not be drawn (\${rc})\")
    endif()
")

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
    add_test(NAME Packaging.MetainfoIsValid COMMAND appstreamcli validate --no-net ${TICKERLY_METAINFO})
    add_test(NAME Packaging.ManPageKeepsInStepWithHelp
             COMMAND ${CMAKE_COMMAND} -DTICKERLY=$<TARGET_FILE:tickerly> -DMAN_PAGE=${TICKERLY_PACKAGING_DIR}/tickerly.1
                     -P ${TICKERLY_PACKAGING_DIR}/CheckManPage.cmake)
endif()
