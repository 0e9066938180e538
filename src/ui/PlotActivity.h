// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PictureSettings.h"
#include "curve/PlotRoutine.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class QWidget;

namespace vyuneta {

class Canvas;
class Clock;

// The window's plot, run on the engine's threads while the window stays in its event loop. The
// surface belongs to the plot until it has ended; meanwhile the canvas shows the picture as it
// stood at the plot's last pause, a whole batch of steps drawn, renewed frameInterval seconds at
// a time. A plot that runs longer than busyDelay shows the busy cursor and its progress with
// Escape's hint in the window's title.
class PlotActivity final : public QObject {
    Q_OBJECT
public:
    PlotActivity(QWidget* window, Canvas* canvas, const Clock& clock);
    ~PlotActivity() override;

    // Clears the surface and draws the curve of the settings from t = 0 with the pen width,
    // over the curves of a sheet drawn first, each with its own pen.
    void start(const std::vector<SheetCurve>& under, const CurveSettings& settings, int penWidth);
    // Ends the running plot with what it has drawn, ended() coming before the return: the
    // moment the engine takes to see the stop.
    void finish();
    bool running() const { return running_; }
    // Escape: the plot ends as soon as the engine sees it, with what it has drawn.
    void stop() { stop_.store(true, std::memory_order_relaxed); }
    // The last plot: whether it was stopped, and the steps it drew after its start point.
    bool stopped() const { return plot_.stopped(); }
    std::int64_t stepsDrawn() const { return plot_.stepsDrawn(); }
    // How many curves of the last plot's sheet it began, the last of them drawn as stopped()
    // and stepsDrawn() say: fewer than all where a stop came among the curves underneath.
    std::size_t curvesBegun() const { return curvesBegun_; }

    // The window's own title changed while the plot runs: shown at once, with the plot's
    // progress where that is shown, and put back when the plot ends.
    void setTitle(const QString& title);

    // The window's title while a plot has run for busyDelay.
    static QString progressTitle(const QString& title, const PlotProgress& progress);

    // How often the canvas shows the plot so far, from the first frame on: more than 30 times a
    // second, each frame costing the plot a copy of the picture.
    static constexpr double firstFrame = 0.01;
    static constexpr double frameInterval = 0.03;
    // How often the title follows it.
    static constexpr double titleInterval = 0.25;

signals:
    // The plot has ended and the surface is the window's again.
    void ended();

private:
    // On the plot's thread, between two batches of steps.
    void pause(const PlotProgress& progress);
    // On the window's thread.
    void show(std::uint64_t plot, const PlotProgress& progress, const QImage& frame);
    void plotEnded(std::uint64_t plot);

    QWidget* window_;
    Canvas* canvas_;
    PlotRoutine plot_;
    QFuture<void> future_;
    std::uint64_t plotNumber_ = 0;
    std::size_t curvesBegun_ = 0; // written by the plot's thread, read once it has ended
    bool running_ = false;
    std::atomic<bool> stop_{false};
    // The picture as the plot's pause found it, copied into one of two frames, which the plot
    // draws in turn while the window paints the other.
    QImage takeFrame();

    // Plot thread: the frames, when the last was taken, and whether the window has yet to show
    // it.
    QImage frames_[2];
    int nextFrame_ = 0;
    double lastFrame_ = 0;
    std::atomic<bool> frameOnItsWay_{false};
    // Window thread.
    QString title_;
    double lastTitle_ = 0;
    double shownShare_ = 0;      // the highest share of the steps shown
    PlotProgress shownProgress_; // what the title shows
    bool busyShown_ = false;
    bool titleShown_ = false;
};

} // namespace vyuneta
