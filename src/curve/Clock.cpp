// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/Clock.h"

#include <chrono>

namespace vyuneta {

double SteadyClock::seconds() const {
    // Setting the system's date does not move this clock, so differences never turn negative.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

} // namespace vyuneta
