// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/Progress.h"

#include "curve/Clock.h"
#include "curve/Words.h"

#include <QString>

#include <cmath>

#include <unistd.h>

namespace vyuneta {

namespace {

// Estimates the time left from the time elapsed and the share done, and prints it to a stream no
// more often than the style allows. The clock is read once at construction and again at each
// update. Whether a line has been shown is shared state: it starts the throttling and tells
// finish() if there is anything to clear.
QString timeText(double seconds) {
    const long whole = std::lround(std::ceil(seconds));
    if (whole < 60)
        return Words::tr("%1 с").arg(whole);
    if (whole < 3600)
        return Words::tr("%1 мин %2 с").arg(whole / 60).arg(whole % 60);
    return Words::tr("%1 ч %2 мин").arg(whole / 3600).arg(whole / 60 % 60);
}

} // namespace

bool Progress::wanted(std::FILE* stream, bool quiet) {
    return !quiet && isatty(fileno(stream)) == 1;
}

Progress::Style Progress::styleFor(const QByteArray& term, const QByteArray& noColour) {
    return term.isEmpty() || term == "dumb" || !noColour.isEmpty() ? Style::Lines
                                                                   : Style::Rewritten;
}

Progress::Style Progress::styleOfTerminal() {
    return styleFor(qgetenv("TERM"), qgetenv("NO_COLOR"));
}

Progress::Progress(std::FILE* stream, const Clock& clock, Style style)
    : stream_(stream), clock_(clock), style_(style), start_(clock.seconds()) {}

Progress::~Progress() {
    finish();
}

void Progress::update(double done) {
    const double now = clock_.seconds();
    const double elapsed = now - start_;
    const bool lines = style_ == Style::Lines;
    // Written as !(done > 0) so that NaN is turned away along with zero, which would divide by
    // zero below.
    if (elapsed < delay || (shown_ && now - lastShown_ < (lines ? lineInterval : interval)) ||
        !(done > 0))
        return;
    // Assumes a steady pace: 10 seconds for a share of 0.25 gives 10 * 0.75 / 0.25 = 30 seconds
    // left.
    const double left = elapsed * (1 - done) / done;
    // Rounding down keeps 100% from showing before the share reaches 1: 0.999 prints as 99.
    const QString text = Words::tr("vyuneta-render: %1%, осталось %2")
                             .arg(static_cast<int>(std::floor(done * 100)), 3)
                             .arg(timeText(left));
    // The escape sequence erases to the end of the line, or a shorter text would leave the tail of
    // a longer one.
    const QString line = lines ? text + u'\n' : u'\r' + text + QStringLiteral("\033[K");
    std::fputs(line.toLocal8Bit().constData(), stream_);
    std::fflush(stream_);
    shown_ = true;
    lastShown_ = now;
}

void Progress::finish() {
    if (!shown_)
        return;
    if (style_ == Style::Rewritten)
        std::fputs("\r\033[K", stream_);
    std::fflush(stream_);
    // Makes a second call do nothing, as when the destructor follows an explicit finish().
    shown_ = false;
}

} // namespace vyuneta
