# cmake -DBUILD_DIR=<build folder> -P CheckPackage.cmake
#
# Installs the built program into a scratch folder and packs it as a .deb,
# then checks what a desktop needs: the executable, a menu entry that
# desktop-file-validate accepts, the icon, a software-centre entry that
# appstreamcli accepts with the screenshot the program drew, and the manual
# page in their standard places, and a
# package whose dependencies name the Debian package of every shared library
# the executable links, and the font of its Chinese captions.
cmake_minimum_required(VERSION 3.25)

if(NOT BUILD_DIR)
    message(FATAL_ERROR "BUILD_DIR is not set")
endif()
set(work ${BUILD_DIR}/packaging-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# run(<command...>): fails the check with the command's output when it fails; sets RUN_OUTPUT.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(REPLACE ";" " " shown "${ARGN}")
        message(FATAL_ERROR "${shown} failed (${rc}):\n${out}${err}")
    endif()
    set(RUN_OUTPUT "${out}${err}" PARENT_SCOPE)
endfunction()

function(need_program var name package)
    find_program(${var} ${name})
    if(NOT ${var})
        message(FATAL_ERROR "${name} is missing: install the Debian package ${package}")
    endif()
endfunction()

need_program(VALIDATE desktop-file-validate desktop-file-utils)
need_program(APPSTREAMCLI appstreamcli appstream)
need_program(DPKG_DEB dpkg-deb dpkg)
need_program(DPKG dpkg dpkg)
need_program(READELF readelf binutils)
need_program(LDD ldd libc-bin)
if(NOT CMAKE_CPACK_COMMAND)
    need_program(CMAKE_CPACK_COMMAND cpack cmake)
endif()

# cmake --install: the standard places below the prefix /usr of a scratch root.
set(root ${work}/root)
set(usr ${root}/usr)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${usr} --strip)
set(metainfo share/metainfo/org.pellucid.vantelo.metainfo.xml)
set(screenshot share/tickerly/screenshots/chart.png)
set(installed bin/tickerly share/applications/tickerly.desktop share/icons/hicolor/scalable/apps/tickerly.svg
    ${metainfo} ${screenshot} share/man/man1/tickerly.1)
foreach(f ${installed})
    if(NOT EXISTS ${usr}/${f})
        message(FATAL_ERROR "cmake --install did not put ${f} in place")
    endif()
endforeach()

# desktop-file-validate prints every error, warning and hint; the entry has none.
run(${VALIDATE} ${usr}/share/applications/tickerly.desktop)
if(NOT RUN_OUTPUT STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate complains:\n${RUN_OUTPUT}")
endif()
file(READ ${usr}/share/applications/tickerly.desktop entry)
foreach(line "Name=Vantelo" "Exec=tickerly" "Icon=tickerly" "Categories=[^\n]*Finance;")
    if(NOT entry MATCHES "\n${line}\n")
        message(FATAL_ERROR "the menu entry lacks ${line}:\n${entry}")
    endif()
endforeach()

# The software-centre entry names the menu entry installed beside it, and the
# screenshot is a PNG of the size it states.
run(${APPSTREAMCLI} validate --no-net ${usr}/${metainfo})
file(READ ${usr}/${metainfo} component)
if(NOT component MATCHES "<launchable type=\"desktop-id\">tickerly.desktop</launchable>")
    message(FATAL_ERROR "the metainfo does not launch tickerly.desktop:\n${component}")
endif()
file(READ ${usr}/${screenshot} png LIMIT 24 HEX)
# The signature, the IHDR chunk, then width 800 and height 600.
if(NOT png STREQUAL "89504e470d0a1a0a0000000d494844520000032000000258")
    message(FATAL_ERROR "the screenshot is not an 800x600 PNG: ${png}")
endif()

# The package made from that root with the project's package settings. Packing
# the build tree instead would first build every target of it; the check is
# about the package, so it is also compressed the quick way.
run(${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}/pkg
    -D CPACK_INSTALL_CMAKE_PROJECTS= "-D CPACK_INSTALLED_DIRECTORIES=${root}\;." -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip)
file(GLOB debs ${work}/pkg/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages: ${debs}")
endif()

run(${DPKG_DEB} --contents ${debs})
foreach(f ${installed})
    if(NOT RUN_OUTPUT MATCHES "\\./usr/${f}\n")
        message(FATAL_ERROR "the package lacks /usr/${f}:\n${RUN_OUTPUT}")
    endif()
endforeach()

run(${DPKG_DEB} --info ${debs})
if(NOT RUN_OUTPUT MATCHES "\n Depends: ([^\n]*)")
    message(FATAL_ERROR "the package lists no dependencies:\n${RUN_OUTPUT}")
endif()
set(depends_line "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\\([^)]*\\)" "" names "${depends_line}")
string(REGEX REPLACE "[ \t]" "" names "${names}")
string(REGEX REPLACE "[,|]" ";" depends "${names}")

# The package that holds each library the executable names, as the loader finds it.
set(wanted fonts-wqy-microhei)
run(${READELF} -d ${usr}/bin/tickerly)
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" needed "${RUN_OUTPUT}")
run(${LDD} ${usr}/bin/tickerly)
set(ldd_output "${RUN_OUTPUT}")
foreach(n ${needed})
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" lib "${n}")
    if(lib MATCHES "^ld-linux")
        continue() # the loader itself, part of libc6
    endif()
    string(REPLACE "+" "\\+" lib_pattern "${lib}")
    string(REPLACE "." "\\." lib_pattern "${lib_pattern}")
    if(NOT ldd_output MATCHES "${lib_pattern} => ([^ ]+)")
        message(FATAL_ERROR "ldd does not find ${lib}:\n${ldd_output}")
    endif()
    set(path "${CMAKE_MATCH_1}")
    # With /lib merged into /usr/lib the loader's path may be the other spelling of dpkg's.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" other "${path}")
    if(other STREQUAL path)
        string(REGEX REPLACE "^/lib/" "/usr/lib/" other "${path}")
    endif()
    execute_process(COMMAND ${DPKG} -S ${path} RESULT_VARIABLE rc OUTPUT_VARIABLE owner ERROR_QUIET)
    if(NOT rc EQUAL 0)
        execute_process(COMMAND ${DPKG} -S ${other} RESULT_VARIABLE rc OUTPUT_VARIABLE owner ERROR_QUIET)
    endif()
    if(NOT rc EQUAL 0 OR NOT owner MATCHES "^([^:,]+)")
        message(FATAL_ERROR "no Debian package holds ${path}")
    endif()
    list(APPEND wanted "${CMAKE_MATCH_1}")
endforeach()
list(REMOVE_DUPLICATES wanted)
foreach(p ${wanted})
    if(NOT p IN_LIST depends)
        message(FATAL_ERROR "Depends lacks ${p}: ${depends_line}")
    endif()
endforeach()
list(LENGTH wanted n)
message(STATUS "${debs}: Depends names all ${n} packages: ${depends_line}")
