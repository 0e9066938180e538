// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PlotRoutine.h"

#include "curve/Clock.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/DrawingSurface.h"
#include "curve/SettingRanges.h"
#include "curve/StepRun.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vyuneta {

namespace {

// A timed plot draws at most this many passes between two looks at the clock.
constexpr std::int64_t maxPassesPerCheck = std::int64_t{1} << 22;
// Steps drawn one by one between two looks at the stop flag.
constexpr std::int64_t stepsPerStopCheck = std::int64_t{1} << 12;
// Steps of a plot that is not timed drawn in one batch when a pause handler is to learn the
// progress between batches: the first batch, and how far one batch may grow or shrink from the
// last. Each batch costs a surface that draws many steps at once a start of its own (in varying
// colours it colours every pixel of its steps afresh, where one run would skip those that later
// steps cover), so they grow fast, up to what takes about batchSeconds: the window shows the
// picture between two batches, never within one.
constexpr std::int64_t firstBatchSteps = std::int64_t{1} << 16;
constexpr double batchChange = 4;
constexpr double batchSeconds = 0.04;
constexpr std::int64_t mostBatchSteps = std::int64_t{1} << 40;

// The steps of the next batch after one of the given steps took the given seconds.
std::int64_t nextBatch(std::int64_t steps, double seconds) {
    const double scale = seconds > 0
                             ? std::clamp(batchSeconds / seconds, 1 / batchChange, batchChange)
                             : batchChange;
    const double next = static_cast<double>(steps) * scale;
    return std::clamp(static_cast<std::int64_t>(next), firstBatchSteps, mostBatchSteps);
}
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");

// What the steps of a pass draw on the surface, one call a step.
class SurfaceSteps {
public:
    explicit SurfaceSteps(DrawingSurface& surface) : surface_(surface) {}

    std::pair<float, float> scaleSize() const {
        return {surface_.ScaleWidth(), surface_.ScaleHeight()};
    }
    void line(SurfacePoint to, Colour colour) { surface_.Line(to.x, to.y, colour); }
    void dot(SurfacePoint at, Colour colour) { surface_.PSet(at.x, at.y, colour); }
    void circle(SurfacePoint centre, float radius, Colour colour) {
        surface_.Circle(centre.x, centre.y, radius, colour);
    }

private:
    DrawingSurface& surface_;
};

// One pass of the step counter up to last, each step drawn by its own call, from the pass's t
// and drawing colour on, counting the steps into drawn; false when goOn, asked every
// stepsPerStopCheck steps, said to stop.
template <class GoOn>
bool drawPass(StepRun& pass, std::int64_t last, DrawingSurface& surface, std::int64_t& drawn,
              GoOn&& goOn) {
    SurfaceSteps steps(surface);
    for (std::int64_t k = 0; k <= last; k += pass.count) {
        if (k % stepsPerStopCheck == stepsPerStopCheck - 1 && !goOn())
            return false;
        // The steps up to the next one before which the stop flag is looked at.
        const std::int64_t nextCheck = ((k + 1) / stepsPerStopCheck + 1) * stepsPerStopCheck - 1;
        pass.count = std::min(nextCheck, last + 1) - k;
        forEachStep(pass, steps);
        drawn += pass.count;
    }
    return true;
}

} // namespace

std::int64_t lastCounterValue(double stepCount) {
    if (!(stepCount >= 0)) // also a count that is not a number
        return -1;
    return static_cast<std::int64_t>(std::floor(std::min(stepCount, maxStepCount)));
}

std::int64_t untimedStepCount(const CurveSettings& settings) {
    CurveSettings untimed = settings;
    untimed.timed = false;
    PlotSettings read;
    double seconds = 0;
    readPlotSettings(untimed, read, seconds);
    return lastCounterValue(read.stepCount) + 1;
}

bool PlotRoutine::pause(double now) {
    if (pause_ && now - lastPause_ >= checkInterval) {
        lastPause_ = now;
        pause_(progress(now));
    }
    if (stopRequested()) {
        stopped_ = true;
        return false;
    }
    return true;
}

PlotProgress PlotRoutine::progress(double now) const {
    PlotProgress p;
    p.kind = kind_;
    p.elapsed = now - startTime_;
    p.stepsDrawn = stepsDrawn_;
    if (kind_ == PlotProgress::Kind::Counted)
        p.stepsInPlot = lastCounterValue(settings_.stepCount) + 1;
    if (kind_ == PlotProgress::Kind::Timed)
        p.secondsLeft = std::max(endsAfter_ - p.elapsed, 0.0);
    return p;
}

// The one pass of a plot that is not timed, the steps of the run from its t and drawing colour
// on. With a pause handler they go in growing batches, the handler called in between.
void PlotRoutine::drawCounted(StepRun run, DrawingSurface& surface) {
    kind_ = run.settings.stepCount >= maxStepCount ? PlotProgress::Kind::Endless
                                                   : PlotProgress::Kind::Counted;
    startTime_ = lastPause_ = clock_.seconds();
    double batchStart = startTime_;
    std::int64_t left = lastCounterValue(run.settings.stepCount) + 1;
    std::int64_t batch = pause_ ? firstBatchSteps : left;
    run.opensPlot = true;
    run.stop = runStop();
    while (left > 0) {
        const double t = run.t;
        const Colour drawColour = run.drawColour;
        run.count = std::min(batch, left);
        run.closesPlot = run.count == left;
        if (!surface.drawSteps(run)) {
            run.t = t;
            run.drawColour = drawColour;
            break;
        }
        run.opensPlot = false;
        stepsDrawn_ += run.count;
        left -= run.count;
        if (stopRequested()) {
            stopped_ = true;
            return;
        }
        if (left == 0)
            return;
        const double now = clock_.seconds();
        batch = nextBatch(batch, now - batchStart);
        batchStart = now;
        if (!pause(now))
            return;
    }
    // A surface that draws step by step.
    drawPass(run, left - 1, surface, stepsDrawn_, [this] { return pause(clock_.seconds()); });
}

// The passes of a timed plot, from the clock reading on: the steps of the run from its t and
// drawing colour on, until the seconds are up.
void PlotRoutine::drawTimed(StepRun run, double seconds, DrawingSurface& surface) {
    const std::int64_t last = lastCounterValue(run.settings.stepCount);
    double t = run.t;
    Colour drawColour = run.drawColour;
    const double startTime = clock_.seconds();
    double lastProgress = startTime;
    double lastCheck = startTime;
    kind_ = std::isfinite(seconds) ? PlotProgress::Kind::Timed : PlotProgress::Kind::Endless;
    startTime_ = lastPause_ = startTime;
    // The last pass begins once the whole seconds elapsed exceed the number.
    endsAfter_ = std::max(std::floor(seconds) + 1, 0.0);

    // Handed to the surface until it declines to draw runs of steps.
    run.opensPlot = true;
    run.stop = runStop();
    bool runs = last >= 0;
    bool runsTaken = false; // passes are only batched once the surface has taken a run
    std::int64_t passesPerCheck = 1;
    bool lastPass = false;

    do {
        if (stopRequested()) {
            stopped_ = true;
            return;
        }
        std::int64_t passes = 1;
        if (!lastPass) {
            const double now = clock_.seconds();
            if (std::floor(now - startTime) > seconds)
                lastPass = true;
            if (now - lastProgress >= progressInterval) {
                surface.showProgress();
                lastProgress = now;
            }
            // Drawing whole runs, the clock is looked at about every checkInterval; the last
            // pass, once the time is up, is a single one, as always.
            if (runsTaken && !lastPass) {
                const double sinceCheck = now - lastCheck;
                if (sinceCheck < checkInterval / 2)
                    passesPerCheck = std::min(2 * passesPerCheck, maxPassesPerCheck);
                else if (sinceCheck > 2 * checkInterval)
                    passesPerCheck = std::max<std::int64_t>(passesPerCheck / 2, 1);
                passes = passesPerCheck;
            }
            lastCheck = now;
            if (!pause(now))
                return;
        }
        if (runs) {
            run.count = passes * (last + 1);
            run.t = t;
            run.drawColour = drawColour;
            run.closesPlot = lastPass;
            if (surface.drawSteps(run)) {
                t = run.t;
                drawColour = run.drawColour;
                run.opensPlot = false;
                runsTaken = true;
                stepsDrawn_ += run.count;
                continue;
            }
            runs = false;
        }
        StepRun pass = run;
        pass.t = t;
        pass.drawColour = drawColour;
        for (std::int64_t p = 0; p < passes; ++p) {
            if (!drawPass(pass, last, surface, stepsDrawn_, [this] { return !stopRequested(); })) {
                stopped_ = true;
                return;
            }
        }
        t = pass.t;
        drawColour = pass.drawColour;
    } while (!lastPass);
}

void PlotRoutine::ris(const CurveSettings& settings, DrawingSurface& surface) {
    if (drawOver_)
        surface.newCurve();
    else
        surface.Cls();
    double t = 0;
    stepsDrawn_ = 0;
    stopped_ = false;

    PlotSettings& s = settings_;
    double seconds = 0;
    readPlotSettings(settings, s, seconds);

    // The start point is a dot in the curve colour in every style and mode; it also leaves the
    // pen where the first segment begins.
    const CurveOffset offset =
        curveOffset(s.fixedRadius, s.rollingRadius, s.penDistance, t, s.rolling);
    const SurfacePoint start =
        surfacePoint(offset, s.scaleFactor, surface.ScaleWidth(), surface.ScaleHeight());
    surface.PSet(start.x, start.y, s.curveColour);

    StepRun steps;
    steps.settings = s;
    steps.colourMode = settings.variationMode;
    steps.bars = settings.colourBars;
    steps.t = t;
    steps.drawColour = s.curveColour;
    if (settings.timed)
        drawTimed(steps, seconds, surface);
    else
        drawCounted(steps, surface); // one pass
}

} // namespace vyuneta
