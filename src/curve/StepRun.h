// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/PlotSettings.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vyuneta {

// Consecutive steps of one plot, handed to a surface that can draw many steps in one call. The
// surface must draw exactly what forEachStep draws of them.
struct StepRun {
    PlotSettings settings;
    ColourMode colourMode = ColourMode::OneColour;
    std::array<int, 3> bars{1, 1, 1}; // red, green and blue colour bars
    std::int64_t count = 0;
    // In: t and the drawing colour before the first step. Out: after the last.
    double t = 0;
    Colour drawColour;
    // The plot's first and last run: a surface may tell the user that a plot takes long.
    bool opensPlot = false;
    bool closesPlot = false;
    // Once set, the surface ends the run as soon as it can, the steps left undrawn: the program
    // is asked to end. It may be set from a signal handler.
    const std::atomic<bool>* stop = nullptr;

    bool stopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

// The rule of the steps, which decides what each step draws: t grows by paramStep; in the
// variations mode the colour follows t through the three bars; the point comes from curveOffset
// and surfacePoint, centred in the size the drawing reports at that moment; the style draws a
// segment from the pen position (which moves to the point), a dot or a circle there. Draws the
// run's count steps from its t and drawing colour and leaves both as they are after the last.
// The drawing has scaleSize(), giving {width, height}, and line(to, colour), dot(at, colour) and
// circle(centre, radius, colour).
template <class Drawing> void forEachStep(StepRun& run, Drawing& drawing) {
    const PlotSettings& s = run.settings;
    const bool variations = run.colourMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    double t = run.t;
    Colour colour = run.drawColour;
    for (std::int64_t k = 0; k < run.count; ++k) {
        t += s.paramStep;
        if (variations) {
            colour = variationColour(channelLevel(t, run.bars[0]), channelLevel(t, run.bars[1]),
                                     channelLevel(t, run.bars[2]));
        }
        const CurveOffset offset =
            curveOffset(s.fixedRadius, s.rollingRadius, s.penDistance, t, s.rolling);
        const auto [width, height] = drawing.scaleSize();
        const SurfacePoint p = surfacePoint(offset, s.scaleFactor, width, height);
        switch (s.drawStyle) {
        case DrawStyle::Lines:
            drawing.line(p, colour);
            break;
        case DrawStyle::Points:
            drawing.dot(p, colour);
            break;
        case DrawStyle::Circles:
            drawing.circle(p, circleRadius, colour);
            break;
        }
    }
    run.t = t;
    run.drawColour = colour;
}

} // namespace vyuneta
