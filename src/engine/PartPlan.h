// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PlotSettings.h"
#include "engine/StepPointsTable.h"

#include <cstdint>
#include <functional>

namespace vyuneta {

// Steps whose points are computed together, then drawn.
constexpr std::int64_t blockSteps = StepPointsTable::maxSteps;
constexpr int maxThreads = 256;

// How a part of a run is drawn.
enum class PartStrategy {
    // One colour on one thread, every pixel set straight in the picture.
    Alone,
    // One colour on several threads side by side, each pixel read before it is set.
    Shared,
    // Varying colours on one thread, each step drawn in its colour over the steps before.
    InOrder,
    // Varying colours on one thread from the last step to the first, straight into the
    // picture: a pixel takes the colour of the first step to reach it.
    LastFirst,
    // Varying colours on several threads from the last step to the first, each pixel keeping
    // the highest step number that reaches it; the pixels are coloured once all have drawn.
    Numbered,
};

// What the choice of strategy depends on, besides how often the part's shapes repeat.
struct PartFacts {
    std::int64_t count = 0; // steps of the part
    bool variations = false;
    DrawStyle style = DrawStyle::Lines;
    int penWidth = 1;
    bool shapeCache = true;
    int threads = 0; // asked for; 0: one for each available core
    int availableCores = 1;
    // What decides the order of the steps in one colour: t's increment per step over most of
    // the part (0: not known), the curve's period in t (0: none), how many pixels its points
    // move at most per unit of t, and whether the run may be stopped part-way, the picture then
    // showing the steps drawn so far.
    double increment = 0;
    double period = 0;
    double speed = 0;
    bool stoppable = false;
};

struct PartPlan {
    PartStrategy strategy = PartStrategy::Alone;
    int threads = 1;
    // Varying colours with shapes the shared table knows: most steps are skipped, so a colour is
    // only worked out for a step that is drawn, not for each step of a block.
    bool coloursWhenDrawn = false;
    // One-pixel dots: each block's dots go to their pixels in one pass, with no look-up of
    // shapes, a pixel the thread has settled costing one bit's look; in varying colours only
    // the dots that reach a pixel get a colour.
    bool dotPass = false;
    // The part is cut into taskCount tasks of taskSteps steps (a whole number of blocks), the
    // last one shorter, which the threads claim one by one.
    std::int64_t taskSteps = 0;
    std::int64_t taskCount = 0;
    // Phase order: the steps in rows of phaseSteps, nearly a whole number of the curve's
    // periods, so that a step and the step below it draw nearly always the same segment; a
    // block's segments are compared with those of the block above instead of looked up. Each
    // task is one column of blocks, the same offset in every row, over rowsPerTask rows.
    std::int64_t phaseSteps = 0;
    std::int64_t rowsPerTask = 0;

    bool phaseOrder() const { return phaseSteps > 0; }

    // The steps are walked from the last to the first.
    bool lastFirst() const {
        return strategy == PartStrategy::LastFirst || strategy == PartStrategy::Numbered;
    }
    // Each thread keeps a map of the pixels it has settled.
    bool settlesPixels() const {
        return strategy != PartStrategy::Alone && strategy != PartStrategy::InOrder;
    }
};

// Phase order: the blocks of a task, block k of them starting at step
// (firstRow + k) * phaseSteps + offset of the part and holding up to width steps.
struct PhaseColumn {
    std::int64_t offset = 0;
    std::int64_t width = 0;
    std::int64_t firstRow = 0;
    std::int64_t endRow = 0;
};
PhaseColumn phaseColumn(const PartPlan& plan, std::int64_t count, std::int64_t task);

// The row length of phase order for count steps of the given increment of t on a curve of the
// given period and speed (curvePeriod, curveSpeed), or 0 where time order is better.
std::int64_t phaseRow(double increment, double period, double speed, std::int64_t count);

// The period in t of the curve of radii a and b: 2 pi a / gcd(a, b); 0 when a is 0.
double curvePeriod(int a, int b);
// At most how many pixels a point of the curve moves per unit of t, drawn at the given scale.
double curveSpeed(int a, int b, int c, double scale, Rolling rolling = Rolling::Outside);

// The strategy for a part. seldomRepeats tells whether few of the part's first steps repeat a
// shape; it costs a block of points, so it is asked only where the answer matters.
PartPlan planPart(const PartFacts& facts, const std::function<bool()>& seldomRepeats);

} // namespace vyuneta
