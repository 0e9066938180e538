# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder BUILD_DIR into PREFIX and checks the result: the programs in BINDIR,
# the menu entry, the icons and the metainfo under DATADIR, named after APP_ID, the history and
# the copyright file COPYRIGHT (where the tree has it) under DATADIR/doc, the compressed manual
# pages under MANDIR, and nothing else.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DBINDIR=... -DDATADIR=... -DMANDIR=...
#         -DCOPYRIGHT=... -DMAN_DATE=... -P InstallLayoutTest.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")
macro(fault text)
    string(APPEND faults "  ${text}\n")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(desktopFile ${DATADIR}/applications/${APP_ID}.desktop)
set(metainfoFile ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
set(expected
    ${BINDIR}/vyuneta
    ${BINDIR}/vyuneta-render
    ${desktopFile}
    ${metainfoFile}
    ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg
    ${DATADIR}/bash-completion/completions/vyuneta-render
    ${DATADIR}/doc/vyuneta/changelog.gz
    ${MANDIR}/man1/vyuneta.1.gz
    ${MANDIR}/man1/vyuneta-render.1.gz
    ${MANDIR}/ru/man1/vyuneta.1.gz
    ${MANDIR}/ru/man1/vyuneta-render.1.gz
    ${DATADIR}/vyuneta/translations/vyuneta-render_en.qm
    ${DATADIR}/vyuneta/translations/vyuneta-render_ru.qm)
if(EXISTS "${COPYRIGHT}")
    list(APPEND expected ${DATADIR}/doc/vyuneta/copyright)
endif()
set(iconSizes 16 24 32 48 64 128)
foreach(size IN LISTS iconSizes)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

# Exactly these files: anything more would go into the package as well.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" LIST_DIRECTORIES false "${PREFIX}/*")
foreach(file IN LISTS expected)
    if(NOT file IN_LIST installed)
        fault("missing: ${file}")
    endif()
endforeach()
foreach(file IN LISTS installed)
    if(NOT file IN_LIST expected)
        fault("not expected: ${file}")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "The install into ${PREFIX} is wrong:\n${faults}")
endif()

# The installed renderer runs from its new place: the build folder's run path is gone, so this
# also shows that the libraries it needs are found where the system keeps them.
execute_process(COMMAND "${PREFIX}/${BINDIR}/vyuneta-render" --help
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    fault("installed vyuneta-render --help failed (${status}): ${output}")
endif()

# The icons are PNG pictures of the size their folder names: width and height are the first two
# fields of the IHDR chunk, after the 8-byte signature and the chunk's length and type.
foreach(size IN LISTS iconSizes)
    set(icon ${DATADIR}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
    file(READ "${PREFIX}/${icon}" header LIMIT 24 HEX)
    string(LENGTH "${header}" digits)
    set(width 0)
    set(height 0)
    set(signature "")
    if(digits EQUAL 48)
        string(SUBSTRING "${header}" 0 32 signature)
        string(SUBSTRING "${header}" 32 8 width)
        string(SUBSTRING "${header}" 40 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
    endif()
    if(NOT signature STREQUAL "89504e470d0a1a0a0000000d49484452" OR NOT width EQUAL size
       OR NOT height EQUAL size)
        fault("${icon} is not a ${size} x ${size} PNG picture")
    endif()
endforeach()

# The menu entry starts the installed program by its name and shows the installed icon. It sets
# no working folder: the program keeps Vyunet.dat in the folder it is started in.
file(STRINGS "${PREFIX}/${desktopFile}" entry ENCODING UTF-8)
if(NOT "Exec=vyuneta" IN_LIST entry)
    fault("${desktopFile} does not start vyuneta by its name")
endif()
if(NOT "Icon=${APP_ID}" IN_LIST entry)
    fault("${desktopFile} does not show the icon ${APP_ID}")
endif()
if(NOT "Name=Вьюнета" IN_LIST entry)
    fault("${desktopFile} is not named Вьюнета")
endif()
foreach(line IN LISTS entry)
    if(line MATCHES "^Path=")
        fault("${desktopFile} sets a working folder (${line})")
    endif()
endforeach()

# The metainfo names the component and launches it through the installed menu entry.
file(READ "${PREFIX}/${metainfoFile}" metainfo)
if(NOT metainfo MATCHES "<id>${APP_ID}</id>")
    fault("${metainfoFile} does not have the id ${APP_ID}")
endif()
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
    fault("${metainfoFile} does not launch ${APP_ID}.desktop")
endif()

# Every option that the installed renderer's --help lists has an entry in its manual page.
execute_process(COMMAND "${PREFIX}/${BINDIR}/vyuneta-render" --help
                OUTPUT_VARIABLE help ERROR_QUIET)
execute_process(COMMAND gzip -dc "${PREFIX}/${MANDIR}/man1/vyuneta-render.1.gz"
                OUTPUT_VARIABLE manPage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    fault("vyuneta-render.1.gz is not a gzip file")
endif()
string(REPLACE "\\-" "-" manPage "${manPage}")
string(REGEX MATCHALL "\n  (-[-a-z]+)" helpOptions "${help}")
list(LENGTH helpOptions helpCount)
if(helpCount LESS 10)
    fault("vyuneta-render --help lists only ${helpCount} options")
endif()
foreach(option IN LISTS helpOptions)
    string(STRIP "${option}" option)
    string(FIND "${manPage}" "\\fB${option}\\fR" at)
    if(at EQUAL -1)
        fault("vyuneta-render.1 does not describe ${option}")
    endif()
endforeach()

# Each page has the date of the newest changelog entry and the name line that whatis and apropos
# read, under the heading of its language.
foreach(page man1/vyuneta.1 man1/vyuneta-render.1 ru/man1/vyuneta.1 ru/man1/vyuneta-render.1)
    execute_process(COMMAND gzip -dc "${PREFIX}/${MANDIR}/${page}.gz" OUTPUT_VARIABLE troff)
    if(NOT troff MATCHES "\n\\.TH VYUNETA[-A-Z]* 1 ${MAN_DATE} " AND
       NOT troff MATCHES "^\\.TH VYUNETA[-A-Z]* 1 ${MAN_DATE} ")
        fault("${page} is not dated ${MAN_DATE}")
    endif()
    if(page MATCHES "^ru/")
        set(heading "ИМЯ")
    else()
        set(heading "NAME")
    endif()
    if(NOT troff MATCHES "\n\\.SH ${heading}\n[^ \n]+ \\\\- [^\n]+\n")
        fault("${page} has no line \"name \\- what it does\" under .SH ${heading}")
    endif()
endforeach()

# The scalable icon is an SVG picture of the same curve.
file(READ "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg" svg LIMIT 400)
if(NOT svg MATCHES "<svg xmlns=\"http://www.w3.org/2000/svg\"[^>]* viewBox=\"0 0 64 64\"")
    fault("the scalable icon is not a 64 x 64 SVG picture")
endif()

if(faults)
    message(FATAL_ERROR "The installed files are wrong:\n${faults}")
endif()
message(STATUS "Installed into ${PREFIX}: ${expected}")
