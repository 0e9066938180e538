# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by `cpack` in the build folder from what `cmake --install` puts in
# place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vyuneta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws epitrochoids, the curves of a circle rolling around another")
# Debian's tools show the description in an 80-column terminal: lines of at most 72 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Вьюнета (Vyuneta) draws the curve traced by a pen fixed to a circle that
rolls around the outside of another circle. Scroll bars set the two radii
and the pen distance; the curve is drawn as lines, points or small
circles, in one colour or in colours that change along it. Parameter sets
are kept as named models in the file Vyunet.dat in the folder the program
is started in. The interface is in Russian.
.
The package also holds vyuneta-render, which draws the same pictures
without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The project's own address, under the domain of its id (data/CMakeLists.txt); whoever builds a
# package for others sets their own.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vyuneta developers <vyuneta@example.org>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

# The library dependencies come from dpkg-shlibdeps (dpkg-dev), which names the Debian packages
# of the libraries the programs link, with their lowest versions. Without it they are listed by
# hand.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4), libgif7, libuemf0, libcups2, libpng16-16, zlib1g")
endif()
# The renderer's contact sheet writes the model names in DejaVu Sans, which has Cyrillic letters.
if(CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()
# Qt's own dialogs (the colour chooser, the file chooser, their buttons) speak Russian only with
# Qt's translations; without them the window mixes English with Russian.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-translations-l10n")
# The window uses Liberation Sans where it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")

include(CPack)
