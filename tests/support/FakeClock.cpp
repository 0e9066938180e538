// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeClock.h"

namespace vyuneta::test {

// Returns the time held before the move; after changeTickAt(2, 5), readings 0 and 1 still add
// tick_ and reading 2 adds 5.
double FakeClock::seconds() const {
    const double reading = now_;
    const bool later = laterFrom_ >= 0 && readings_ >= laterFrom_;
    now_ += later ? laterTick_ : tick_;
    ++readings_;
    return reading;
}

void FakeClock::changeTickAt(int reading, double tick) {
    laterFrom_ = reading;
    laterTick_ = tick;
}

} // namespace vyuneta::test
