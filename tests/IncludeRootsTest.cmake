# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the include root of every layer (a folder named after the layer, among the include
# folders of the libraries, Qt's too) lies inside the build folder BUILD_DIR: a root
# outside it (such as one at the top of the file system) is shared by every build on the
# machine, so one build would compile another checkout's headers.
# LAYERS names the layers' folders, as vyuneta_layer recorded them.
#   cmake -DBUILD_DIR=... -DROOTS=root1|root2|... -DLAYERS=curve|engine|... -P IncludeRootsTest.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" roots "${ROOTS}")
set(faults "")
string(REPLACE "|" ";" layers "${LAYERS}")
if(NOT layers)
    message(FATAL_ERROR "No layers given")
endif()
set(seen "")
foreach(root IN LISTS roots)
    cmake_path(GET root FILENAME name)
    if(NOT name IN_LIST layers)
        continue()
    endif()
    list(APPEND seen ${name})
    cmake_path(IS_PREFIX BUILD_DIR "${root}" NORMALIZE inside)
    if(NOT inside)
        string(APPEND faults "  ${root}\n")
    endif()
endforeach()
foreach(layer IN LISTS layers)
    if(NOT layer IN_LIST seen)
        string(APPEND faults "  no include root of the layer ${layer}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "Include roots missing or outside the build folder ${BUILD_DIR}:\n${faults}")
endif()
