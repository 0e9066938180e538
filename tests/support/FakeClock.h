// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Clock.h"

namespace vyuneta::test {

// A clock under the test's control. Every reading gives the time and then moves it on by the
// tick; advance() and set() move it by hand. By default it starts at an arbitrary moment and
// moves a quarter second at every reading, for tests where only its moving on matters.
class FakeClock final : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(double tick, double start = 0) : now_(start), tick_(tick) {}

    double seconds() const override;

    // From the given reading on (counted from 0), every reading moves the clock by tick.
    void changeTickAt(int reading, double tick);
    void advance(double seconds) { now_ += seconds; }
    void set(double now) { now_ = now; }
    double now() const { return now_; }

private:
    mutable double now_ = 1000.25;
    double tick_ = 0.25;
    int laterFrom_ = -1; // the reading the later tick starts at; -1: none
    double laterTick_ = 0;
    mutable int readings_ = 0;
};

} // namespace vyuneta::test
