// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

namespace vyuneta {

class Clock;

// A line on a terminal that tells how far a long render has come and how long it still takes.
// It appears only once the render has run for a second, is rewritten a few times a second, and
// is cleared when the render ends.
class Progress {
public:
    // Progress goes to a terminal only: not into a file or a pipe, and not when asked for quiet.
    static bool wanted(std::FILE* stream, bool quiet);

    Progress(std::FILE* stream, const Clock& clock);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The share of the work done, from 0 to 1.
    void update(double done);
    // Clears the line, if one was shown.
    void finish();

    // Seconds a render runs before its progress is shown, and between two updates of it.
    static constexpr double delay = 1.0;
    static constexpr double interval = 0.2;

private:
    std::FILE* stream_;
    const Clock& clock_;
    double start_;
    double lastShown_ = -1;
    bool shown_ = false;
};

} // namespace vyuneta
