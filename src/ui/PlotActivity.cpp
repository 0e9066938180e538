// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PlotActivity.h"

#include "curve/BusyDelay.h"
#include "ui/Canvas.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vyuneta {

// The routine gets the stop flag and the pause handler once, for every plot to come; the handler
// runs on the plot's thread and reaches the window only through a queued call.
PlotActivity::PlotActivity(QWidget* window, Canvas* canvas, const Clock& clock)
    : QObject(window), window_(window), canvas_(canvas), plot_(clock) {
    plot_.setStopFlag(&stop_);
    plot_.setPauseHandler([this](const PlotProgress& progress) { pause(progress); });
}

PlotActivity::~PlotActivity() {
    // The plot's thread uses this object's members, so it must have ended before they go.
    finish();
}

void PlotActivity::start(const std::vector<SheetCurve>& under, const CurveSettings& settings,
                         int penWidth) {
    finish();
    // Calls still queued from an earlier plot carry its number, and show() and plotEnded() ignore
    // them by it.
    ++plotNumber_;
    running_ = true;
    stop_.store(false, std::memory_order_relaxed);
    // This gives 0.01 - 0.03 = -0.02, so the first pause from about 0.01 s on passes the interval
    // test in pause(), and later frames follow 0.03 s apart.
    lastFrame_ = firstFrame - frameInterval;
    frameOnItsWay_.store(false);
    title_ = window_->windowTitle();
    lastTitle_ = 0;
    shownShare_ = 0;
    canvas_->showFrame(canvas_->surface().Image());
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, plot = plotNumber_] {
        watcher->deleteLater();
        plotEnded(plot);
    });
    curvesBegun_ = 0;
    future_ = QtConcurrent::run([this, under, settings, penWidth] {
        ImageSurface& surface = canvas_->surface();
        // The sheet's curves again from a clear picture, then the new one over them, as the
        // renderer draws a sheet: the picture of every size and background is then the same.
        for (const SheetCurve& curve : under) {
            surface.setDrawWidth(curve.penWidth);
            ++curvesBegun_;
            plot_.ris(curve.curve, surface);
            // Set only after the first curve, which has thereby cleared the picture; the curves
            // after it must keep what is there.
            plot_.setDrawOver(true);
            if (plot_.stopped())
                break;
        }
        // With no curves underneath, stopped() still speaks of the previous plot, so it must not
        // decide here.
        if (!plot_.stopped() || under.empty()) {
            surface.setDrawWidth(penWidth);
            ++curvesBegun_;
            plot_.ris(settings, surface);
        }
        // Reset after a stop too, or the next plot would draw over the old picture.
        plot_.setDrawOver(false);
    });
    watcher->setFuture(future_);
}

void PlotActivity::finish() {
    if (!running_)
        return;
    stop();
    future_.waitForFinished();
    // Called directly, so that ended() comes before the return; the watcher's own call arrives
    // later and finds nothing to do.
    plotEnded(plotNumber_);
}

void PlotActivity::pause(const PlotProgress& progress) {
    // The flag is exchanged only once the interval has passed: set any earlier, it would stay set
    // with no frame on its way to clear it.
    if (progress.elapsed - lastFrame_ < frameInterval || frameOnItsWay_.exchange(true))
        return;
    const QImage frame = takeFrame();
    if (frame.isNull()) {
        // Both frames are still held by the window. The time of the last frame stays as it was, so
        // the next pause tries again.
        frameOnItsWay_.store(false);
        return;
    }
    lastFrame_ = progress.elapsed;
    QMetaObject::invokeMethod(
        this, [this, plot = plotNumber_, progress, frame] { show(plot, progress, frame); },
        Qt::QueuedConnection);
}

QImage PlotActivity::takeFrame() {
    const QImage& picture = canvas_->surface().Image();
    for (int k = 0; k < 2; ++k) {
        // The search starts with the frame whose turn it is: with nextFrame_ 0, taking frame 0
        // makes 1 next, while falling back to frame 1 leaves 0 next.
        QImage& frame = frames_[(nextFrame_ + k) % 2];
        // One the window still holds is not written.
        if (!frame.isNull() && !frame.isDetached())
            continue;
        // The copy below takes the picture's whole byte count, so size and format must match
        // first.
        if (frame.size() != picture.size() || frame.format() != picture.format())
            frame = QImage(picture.size(), picture.format());
        std::memcpy(frame.bits(), picture.constBits(),
                    static_cast<std::size_t>(picture.sizeInBytes()));
        nextFrame_ = (nextFrame_ + k + 1) % 2;
        return frame;
    }
    return {};
}

void PlotActivity::show(std::uint64_t plot, const PlotProgress& progress, const QImage& frame) {
    // Cleared even for an outdated frame, or pause() would send no more.
    frameOnItsWay_.store(false);
    if (plot != plotNumber_ || !running_)
        return; // a frame of a plot ended meanwhile
    canvas_->showFrame(frame);
    if (progress.elapsed < busyDelay)
        return;
    if (!busyShown_) {
        busyShown_ = true;
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    if (titleShown_ && progress.elapsed - lastTitle_ < titleInterval)
        return;
    PlotProgress shown = progress;
    // A share of the steps never goes back, whatever the estimate said before.
    if (progress.kind == PlotProgress::Kind::Counted && progress.stepsInPlot > 0) {
        // If 50 of 100 steps were shown and the estimate grows to 200 with 60 drawn, the share
        // would fall to 0.3; it is held at 0.5 and shown as 100 of 200.
        shownShare_ = std::max(shownShare_, static_cast<double>(progress.stepsDrawn) /
                                                static_cast<double>(progress.stepsInPlot));
        shown.stepsDrawn =
            static_cast<std::int64_t>(shownShare_ * static_cast<double>(progress.stepsInPlot));
    }
    titleShown_ = true;
    lastTitle_ = progress.elapsed;
    shownProgress_ = shown;
    window_->setWindowTitle(progressTitle(title_, shown));
}

void PlotActivity::setTitle(const QString& title) {
    title_ = title;
    window_->setWindowTitle(titleShown_ ? progressTitle(title_, shownProgress_) : title_);
}

void PlotActivity::plotEnded(std::uint64_t plot) {
    if (plot != plotNumber_ || !running_)
        return; // ended already, by finish()
    // The state is put back before ended() is sent, so a slot may start the next plot from there.
    running_ = false;
    canvas_->dropFrame();
    // Override cursors stack up in Qt, so one is taken off only where show() put one on.
    if (busyShown_)
        QGuiApplication::restoreOverrideCursor();
    if (titleShown_)
        window_->setWindowTitle(title_);
    busyShown_ = titleShown_ = false;
    emit ended();
}

QString PlotActivity::progressTitle(const QString& title, const PlotProgress& progress) {
    switch (progress.kind) {
    case PlotProgress::Kind::Counted: {
        const double share = progress.stepsInPlot > 0
                                 ? static_cast<double>(progress.stepsDrawn) /
                                       static_cast<double>(progress.stepsInPlot)
                                 : 0.0;
        // Rounded down, so that 999 of 1000 steps read 99 % and 100 % appears only when all are
        // drawn.
        const int percent = static_cast<int>(std::clamp(std::floor(100 * share), 0.0, 100.0));
        return QStringLiteral("%1 — %2 % (Esc — стоп)").arg(title).arg(percent);
    }
    case PlotProgress::Kind::Timed: {
        // Rounded up, so that 0.2 s left reads as 1 and not as 0.
        const auto left = static_cast<long long>(std::ceil(progress.secondsLeft));
        return QStringLiteral("%1 — осталось %2 с (Esc — стоп)").arg(title).arg(left);
    }
    case PlotProgress::Kind::Endless:
        break;
    }
    return QStringLiteral("%1 — рисует… (Esc — стоп)").arg(title);
}

} // namespace vyuneta
