// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PlotSettings.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace vyuneta {

class Clock;
class DrawingSurface;

// How far a running plot has come, as the window is told between its batches of steps.
struct PlotProgress {
    enum class Kind {
        Counted, // a plot of a number of steps
        Timed,   // a timed plot
        Endless, // a number of steps no one lives to see drawn
    };
    Kind kind = Kind::Counted;
    double elapsed = 0; // seconds since the plot began
    std::int64_t stepsDrawn = 0;
    std::int64_t stepsInPlot = 0; // Counted: all the steps of the plot
    double secondsLeft = 0;       // Timed
};
struct StepRun;

// The plot routine of the main window: clears the surface and draws the whole curve of the
// settings from t = 0, untimed or, in a timed plot, until the given number of seconds has passed.
class PlotRoutine {
public:
    explicit PlotRoutine(const Clock& clock) : clock_(clock) {}

    void ris(const CurveSettings& settings, DrawingSurface& surface);

    // Drawing over: a plot leaves the picture as it is instead of clearing it first, so that
    // the next curve is drawn over the ones before (a sheet of several curves).
    void setDrawOver(bool over) { drawOver_ = over; }

    // A flag that ends a running plot within a fraction of a second once it is set, with what
    // was drawn so far; set from a signal handler when the program is asked to end. Lock-free,
    // so that a handler may set it.
    void setStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

    // Called now and then while a plot runs, between batches of steps, with nothing drawing:
    // the window is shown the progress and the picture so far there; a plot that is not timed
    // goes in batches of a few hundredths of a second for it. Without a handler a plot draws its
    // steps in as few batches as it can.
    void setPauseHandler(std::function<void(const PlotProgress&)> handler) {
        pause_ = std::move(handler);
    }
    // Whether the last plot was ended early by the stop flag.
    bool stopped() const { return stopped_; }

    // The settings the last plot read.
    const PlotSettings& settings() const { return settings_; }
    // How many steps the last plot drew after its start point.
    std::int64_t stepsDrawn() const { return stepsDrawn_; }

    // How often a timed plot lets the surface show its progress.
    static constexpr double progressInterval = 0.02;
    // On a surface that draws many steps at once, a timed plot draws as many passes between two
    // looks at the clock as take about this long, instead of one.
    static constexpr double checkInterval = 0.01;

private:
    void drawTimed(StepRun run, double seconds, DrawingSurface& surface);
    void drawCounted(StepRun run, DrawingSurface& surface);
    // Lets the pause handler run when checkInterval has passed since it last did; false when
    // the plot is to end now.
    bool pause(double now);
    PlotProgress progress(double now) const;

    bool stopRequested() const { return stop_ && stop_->load(std::memory_order_relaxed); }
    // The flag a surface's run of steps ends on. Between pauses the runs last a few hundredths
    // of a second, so a stop is seen between them, and a run that need not stop part-way may be
    // drawn in any order of its steps, the fastest.
    const std::atomic<bool>* runStop() const { return pause_ ? nullptr : stop_; }

    const Clock& clock_;
    const std::atomic<bool>* stop_ = nullptr;
    bool drawOver_ = false;
    std::function<void(const PlotProgress&)> pause_;
    PlotSettings settings_;
    std::int64_t stepsDrawn_ = 0;
    bool stopped_ = false;
    // Of the plot under way.
    PlotProgress::Kind kind_ = PlotProgress::Kind::Counted;
    double startTime_ = 0;
    double lastPause_ = 0;
    double endsAfter_ = 0; // timed: seconds from the start to the end
};

// The last value of the step counter, which runs from 0 in steps of 1 while it is at most
// stepCount; -1 when it takes no value. A count beyond 2^53 (an infinite one, from "9e999") stops
// at 2^53, some three centuries at a billion steps a second, so that the counter stays finite.
std::int64_t lastCounterValue(double stepCount);

// How many steps after its start point an untimed plot of the settings draws.
std::int64_t untimedStepCount(const CurveSettings& settings);

} // namespace vyuneta
