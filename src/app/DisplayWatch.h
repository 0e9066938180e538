// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace vyuneta {

// Watches the start of the toolkit for as long as it lives: where no display can be reached,
// the toolkit gives up with its own English words and an abort; this says so in the program's
// words and ends it with the exit status 1 instead. Its other start-up notes go unshown.
class DisplayWatch {
public:
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    QtMessageHandler previous_;
};

} // namespace vyuneta
