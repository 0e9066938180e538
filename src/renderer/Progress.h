// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdio>

namespace vyuneta {

class Clock;

// A line on a terminal that tells how far a long render has come and how long it still takes.
// It appears only once the render has run for a second, is rewritten a few times a second, and
// is cleared when the render ends. A plain terminal, which has no means to rewrite a line, gets a
// new line now and then instead, and no control codes at all.
class Progress {
public:
    enum class Style {
        Rewritten, // one line, rewritten in place and cleared at the end
        Lines,     // a whole line at a time, left standing
    };

    // Progress goes to a terminal only: not into a file or a pipe, and not when asked for quiet.
    static bool wanted(std::FILE* stream, bool quiet);
    // The style for a terminal of the type TERM names: plain where the type is unknown or
    // "dumb", or where NO_COLOR asks for plain output.
    static Style styleFor(const QByteArray& term, const QByteArray& noColour);
    // The style for this process's terminal, by its environment.
    static Style styleOfTerminal();

    Progress(std::FILE* stream, const Clock& clock, Style style = Style::Rewritten);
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
    // Seconds between two lines on a plain terminal, where every update stays on the screen.
    static constexpr double lineInterval = 5.0;

private:
    std::FILE* stream_;
    const Clock& clock_;
    Style style_;
    double start_;
    double lastShown_ = -1;
    bool shown_ = false;
};

} // namespace vyuneta
