#include "curve/PlotRoutine.h"

#include "curve/Clock.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/DrawingSurface.h"
#include "curve/NumberText.h"
#include "curve/StepRun.h"

#include <algorithm>
#include <cmath>

namespace vyuneta {

namespace {

constexpr double counterLimit = 9007199254740992.0; // 2^53
// A timed plot draws at most this many passes between two looks at the clock.
constexpr std::int64_t maxPassesPerCheck = std::int64_t{1} << 22;
// Steps drawn one by one between two looks at the stop flag.
constexpr std::int64_t stepsPerStopCheck = std::int64_t{1} << 12;
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");

SurfacePoint pointAt(const PlotSettings& s, double t, const DrawingSurface& surface) {
    const CurveOffset offset = curveOffset(s.fixedRadius, s.rollingRadius, s.penDistance, t);
    return surfacePoint(offset, s.scaleFactor, surface.ScaleWidth(), surface.ScaleHeight());
}

// Steps of a plot that is not timed drawn in one batch when the window is to answer between
// batches: the size the batches start from and the least they go down to.
constexpr std::int64_t firstBatchSteps = std::int64_t{1} << 12;
constexpr std::int64_t leastBatchSteps = std::int64_t{1} << 10;
constexpr std::int64_t mostBatchSteps = std::int64_t{1} << 40;

// One pass of the step counter up to last, each step drawn by its own call; false when
// goOn, asked every stepsPerStopCheck steps, said to stop.
template <class GoOn>
bool drawPass(const PlotSettings& s, const PlotControls& controls, std::int64_t last, double& t,
              Colour& drawColour, DrawingSurface& surface, std::int64_t& drawn, GoOn&& goOn) {
    const bool variations = controls.variationMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    for (std::int64_t k = 0; k <= last; ++k) {
        if (k % stepsPerStopCheck == stepsPerStopCheck - 1 && !goOn())
            return false;
        t += s.paramStep;
        if (variations) {
            drawColour = variationColour(channelLevel(t, controls.hscroll1[0]),
                                         channelLevel(t, controls.hscroll1[1]),
                                         channelLevel(t, controls.hscroll1[2]));
        }
        const SurfacePoint p = pointAt(s, t, surface);
        switch (s.drawStyle) {
        case DrawStyle::Lines:
            surface.Line(p.x, p.y, drawColour);
            break;
        case DrawStyle::Points:
            surface.PSet(p.x, p.y, drawColour);
            break;
        case DrawStyle::Circles:
            surface.Circle(p.x, p.y, circleRadius, drawColour);
            break;
        }
        ++drawn;
    }
    return true;
}

} // namespace

std::int64_t lastCounterValue(double stepCount) {
    if (!(stepCount >= 0)) // also a count that is not a number
        return -1;
    return static_cast<std::int64_t>(std::floor(std::min(stepCount, counterLimit)));
}

StepRun PlotRoutine::firstRun(const PlotControls& controls) const {
    StepRun run;
    run.settings = settings_;
    run.colourMode = controls.variationMode;
    run.bars = controls.hscroll1;
    run.opensPlot = true;
    run.stop = stop_;
    return run;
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

// The one pass of a plot that is not timed. With a pause handler its steps go in batches that
// take about checkInterval each, so that the window answers in between.
void PlotRoutine::drawCounted(const PlotControls& controls, double t, DrawingSurface& surface) {
    const PlotSettings& s = settings_;
    kind_ = s.stepCount >= counterLimit ? PlotProgress::Kind::Endless : PlotProgress::Kind::Counted;
    startTime_ = lastPause_ = clock_.seconds();
    Colour drawColour = s.curveColour;
    std::int64_t left = lastCounterValue(s.stepCount) + 1;
    std::int64_t batch = pause_ ? firstBatchSteps : left;
    StepRun run = firstRun(controls);
    while (left > 0) {
        run.count = std::min(batch, left);
        run.t = t;
        run.drawColour = drawColour;
        run.closesPlot = run.count == left;
        const double before = pause_ ? clock_.seconds() : 0;
        if (!surface.drawSteps(run))
            break;
        t = run.t;
        drawColour = run.drawColour;
        run.opensPlot = false;
        stepsDrawn_ += run.count;
        left -= run.count;
        if (run.stopRequested()) {
            stopped_ = true;
            return;
        }
        if (left == 0)
            return;
        const double now = clock_.seconds();
        if (now - before < checkInterval / 2)
            batch = std::min(2 * batch, mostBatchSteps);
        else if (now - before > 2 * checkInterval)
            batch = std::max(batch / 2, leastBatchSteps);
        if (!pause(now))
            return;
    }
    if (left > 0)
        drawPass(s, controls, left - 1, t, drawColour, surface, stepsDrawn_,
                 [this] { return pause(clock_.seconds()); });
}

// The passes of a timed plot, from the clock reading on.
void PlotRoutine::drawTimed(const PlotControls& controls, double t, DrawingSurface& surface) {
    const PlotSettings& s = settings_;
    const std::int64_t last = lastCounterValue(s.stepCount);
    Colour drawColour = s.curveColour;
    const double startTime = clock_.seconds();
    double lastProgress = startTime;
    double lastCheck = startTime;
    // The seconds box cannot change while the plot runs, so it is read once.
    const double seconds = numberFromText(controls.text2);
    kind_ = std::isfinite(seconds) ? PlotProgress::Kind::Timed : PlotProgress::Kind::Endless;
    startTime_ = lastPause_ = startTime;
    // The last pass begins once the whole seconds elapsed exceed the box's number.
    endsAfter_ = std::max(std::floor(seconds) + 1, 0.0);

    // Handed to the surface until it declines to draw runs of steps.
    StepRun run = firstRun(controls);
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
        for (std::int64_t pass = 0; pass < passes; ++pass) {
            if (!drawPass(s, controls, last, t, drawColour, surface, stepsDrawn_,
                          [this] { return !stopRequested(); })) {
                stopped_ = true;
                return;
            }
        }
    } while (!lastPass);
}

void PlotRoutine::ris(const PlotControls& controls, DrawingSurface& surface) {
    surface.Cls();
    double t = 0;
    stepsDrawn_ = 0;
    stopAsked_ = false;
    stopped_ = false;

    PlotSettings& s = settings_;
    s.fixedRadius = static_cast<std::int16_t>(controls.slider1);
    s.rollingRadius = static_cast<std::int16_t>(controls.slider2);
    s.penDistance = static_cast<std::int16_t>(controls.slider3);
    s.paramStep = numberFromText(controls.text4);
    s.scaleFactor = plotScale(numberFromText(controls.text5), numberFromText(controls.text6));
    s.drawStyle = controls.style;
    if (s.drawStyle == DrawStyle::Circles)
        s.circleRadius = numberFromText(controls.text7);
    s.curveColour = controls.picture1;

    // The start point is a dot in the curve colour in every style and mode; it also leaves the
    // pen where the first segment begins.
    const SurfacePoint start = pointAt(s, t, surface);
    surface.PSet(start.x, start.y, s.curveColour);

    if (!controls.check1) {
        s.stepCount = numberFromText(controls.text8);
        drawCounted(controls, t, surface);
    } else {
        s.stepCount = 1;
        drawTimed(controls, t, surface);
    }
}

} // namespace vyuneta
