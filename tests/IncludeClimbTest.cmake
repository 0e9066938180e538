# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses every #include whose path has a ".." step, in the C++ files of the given folders: a
# layer's include root links the layer's folder, so "../services/FileAccess.h" or
# "engine/../services/FileAccess.h" from the engine would reach a folder the engine must not see.
#   cmake -DFOLDERS=folder1|folder2|... -P IncludeClimbTest.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" folders "${FOLDERS}")
set(faults "")
set(files "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${folder}/*.cpp" "${folder}/*.h")
    list(APPEND files ${found})
endforeach()
list(SORT files)
foreach(path IN LISTS files)
    file(STRINGS "${path}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.[/\\\\]")
            string(APPEND faults "  ${path}:${number}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes that climb out of their folder with \"..\":\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, no include with \"..\"")
