#pragma once

#include "curve/ColourVariation.h"
#include "curve/PlotSettings.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vyuneta {

// Consecutive steps of one plot, handed to a surface that can draw many steps in one call. The
// surface must draw exactly what the steps would draw one after another: each step adds
// paramStep to t, takes its point from curveOffset and surfacePoint, in the variations mode its
// colour from the colour rule, and draws by drawStyle, a segment from the pen position, a dot or
// a circle.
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

} // namespace vyuneta
