# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the tree SOURCE_DIR starts its first comment with the licence
# line, on its first line or, after a "#!" line, on its second: C++, CMake, shell and Python
# files and the scripts run and .ci/*. Test data, the fuzzing corpus and the build folders are
# not sources.
#   cmake -DSOURCE_DIR=... -P LicenceLineTest.cmake

cmake_minimum_required(VERSION 3.25)

set(line "SPDX-License-Identifier: GPL-3.0-or-later")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
     "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cmake" "${SOURCE_DIR}/*.py"
     "${SOURCE_DIR}/*.sh" "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/.ci/*")
list(APPEND sources run)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git|tests/data|fuzz/corpus)/")

set(missing "")
set(checked 0)
foreach(source IN LISTS sources)
    if(NOT EXISTS "${SOURCE_DIR}/${source}")
        continue()
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 2)
    list(GET head 0 first)
    if(first MATCHES "^#!")
        list(LENGTH head count)
        set(first "")
        if(count GREATER 1)
            list(GET head 1 first)
        endif()
    endif()
    if(source MATCHES "\\.(cpp|h)$")
        set(comment "// ")
    else()
        set(comment "# ")
    endif()
    if(NOT first STREQUAL "${comment}${line}")
        string(APPEND missing "  ${source}\n")
    endif()
endforeach()

if(missing)
    message(FATAL_ERROR "These sources do not begin with the line \"// ${line}\" (C++) or "
                        "\"# ${line}\" (the others, after a #! line):\n${missing}")
endif()
message(STATUS "${checked} sources carry the licence line")
