// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PlotRoutine.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace vyuneta {

class Canvas;

// The window while a plot runs. Between the plot's batches of steps, and every few
// milliseconds while the plot engine draws a batch on its threads, it lets the window handle
// its events, so that it repaints, answers the window manager and takes close requests; the
// user's input is ignored meanwhile, but for Escape, which stops the plot. A plot that runs
// for long shows it: the busy cursor after busyDelay seconds, its progress in the window's
// title after titleDelay seconds.
class PlotActivity final : public QObject {
    Q_OBJECT
public:
    PlotActivity(QWidget* window, Canvas* canvas, std::function<void()> stopPlot);
    ~PlotActivity() override;

    void begin();
    // Between batches: nothing draws.
    void pause(const PlotProgress& progress);
    // While a batch is drawn on the engine's other threads.
    void heartbeat();
    void end();
    bool running() const { return running_; }

    // The window's title while a plot has run for titleDelay seconds.
    static QString progressTitle(const QString& title, const PlotProgress& progress);

    static constexpr double busyDelay = 0.5;
    static constexpr double titleDelay = 1.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showBusy();
    void showTitle(const PlotProgress& progress);

    QWidget* window_;
    Canvas* canvas_;
    std::function<void()> stopPlot_;
    QElapsedTimer runningSince_;
    QElapsedTimer lastEvents_;
    QElapsedTimer lastCopy_;
    QElapsedTimer lastTitle_;
    QElapsedTimer sincePause_;
    // The progress as the last pause told it, and the highest share of the steps shown.
    PlotProgress told_;
    double shownShare_ = 0;
    QString title_;
    bool running_ = false;
    bool busyShown_ = false;
    bool titleShown_ = false;
};

} // namespace vyuneta
