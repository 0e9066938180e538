# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the newest entry of the changelog, the upstream part of the newest entry of the
# Debian packaging's changelog ("0.1" of "0.1-1") and the newest release of the AppStream metainfo
# are VERSION, the project's version, which the programs print.
#   cmake -DVERSION=... -DCHANGELOG=... -DDEBIAN_CHANGELOG=... -DMETAINFO=...
#         -P VersionsAgreeTest.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^vyuneta \\(([^)]+)\\) ")
    string(APPEND faults "  ${CHANGELOG} does not start with an entry \"vyuneta (VERSION) ...\"\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    string(APPEND faults "  the newest changelog entry is ${CMAKE_MATCH_1}, not ${VERSION}\n")
endif()

if(EXISTS "${DEBIAN_CHANGELOG}")
    file(STRINGS "${DEBIAN_CHANGELOG}" first LIMIT_COUNT 1)
    if(NOT first MATCHES "^vyuneta \\(([^)-]+)-[0-9][^)]*\\) ")
        string(APPEND faults "  ${DEBIAN_CHANGELOG} does not start with \"vyuneta (VERSION-N) ...\"\n")
    elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        string(APPEND faults "  the newest Debian changelog entry is of ${CMAKE_MATCH_1}, not ${VERSION}\n")
    endif()
endif()

file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<releases>[ \n]*<release version=\"([^\"]+)\" date=\"[0-9-]+\"")
    string(APPEND faults "  ${METAINFO} has no release entry\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    string(APPEND faults "  the newest release of the metainfo is ${CMAKE_MATCH_1}, not ${VERSION}\n")
endif()

if(faults)
    message(FATAL_ERROR "The versions disagree with the project's version ${VERSION}:\n${faults}")
endif()
