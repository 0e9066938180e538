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

// One pass of the step counter, each step drawn by its own call; false when it was stopped.
bool drawPass(const PlotSettings& s, const PlotControls& controls, std::int64_t last, double& t,
              Colour& drawColour, DrawingSurface& surface, const std::atomic<bool>* stop) {
    const bool variations = controls.variationMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    for (std::int64_t k = 0; k <= last; ++k) {
        if (k % stepsPerStopCheck == stepsPerStopCheck - 1 && stop &&
            stop->load(std::memory_order_relaxed))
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
    }
    return true;
}

} // namespace

std::int64_t lastCounterValue(double stepCount) {
    if (!(stepCount >= 0)) // also a count that is not a number
        return -1;
    return static_cast<std::int64_t>(std::floor(std::min(stepCount, counterLimit)));
}

// The passes of a plot, from the clock reading on.
void PlotRoutine::drawPasses(const PlotControls& controls, double t, bool lastPass,
                             DrawingSurface& surface) {
    const PlotSettings& s = settings_;
    const std::int64_t last = lastCounterValue(s.stepCount);
    Colour drawColour = s.curveColour;
    const double startTime = clock_.seconds();
    double lastProgress = startTime;
    double lastCheck = startTime;
    // The seconds box cannot change while the plot runs, so it is read once.
    const double seconds = numberFromText(controls.text2);

    // Handed to the surface until it declines to draw runs of steps.
    StepRun run;
    run.settings = s;
    run.colourMode = controls.variationMode;
    run.bars = controls.hscroll1;
    run.opensPlot = true;
    run.stop = stop_;
    bool runs = last >= 0;
    bool runsTaken = false; // passes are only batched once the surface has taken a run
    std::int64_t passesPerCheck = 1;

    do {
        if (stopRequested())
            return;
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
            if (!drawPass(s, controls, last, t, drawColour, surface, stop_))
                return;
            stepsDrawn_ += last + 1;
        }
    } while (!lastPass);
}

void PlotRoutine::ris(const PlotControls& controls, DrawingSurface& surface) {
    surface.Cls();
    double t = 0;
    stepsDrawn_ = 0;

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

    bool lastPass = false;
    if (!controls.check1) {
        s.stepCount = numberFromText(controls.text8);
        lastPass = true;
    } else {
        s.stepCount = 1;
    }

    drawPasses(controls, t, lastPass, surface);
}

} // namespace vyuneta
