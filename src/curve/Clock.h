// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// The time in seconds since some fixed moment; only differences are used.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double seconds() const = 0;
};

// The monotonic clock of the system.
class SteadyClock final : public Clock {
public:
    double seconds() const override;
};

} // namespace vyuneta
