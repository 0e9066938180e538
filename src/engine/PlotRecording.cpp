// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PlotRecording.h"

#include "engine/AvailableCores.h"
#include "engine/ParameterSum.h"
#include "engine/PartPlan.h"
#include "engine/SharedDistinctShapes.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"
#include "engine/VectorOutline.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <string>
#include <thread>
#include <utility>

namespace vyuneta {

namespace {

// Exact comparison field by field, for the merge in steps(): settings that differ even slightly in
// one of these fields keep two runs apart.
bool sameSettings(const PlotSettings& a, const PlotSettings& b) {
    return a.fixedRadius == b.fixedRadius && a.rollingRadius == b.rollingRadius &&
           a.penDistance == b.penDistance && a.rolling == b.rolling && a.paramStep == b.paramStep &&
           a.scaleFactor == b.scaleFactor && a.drawStyle == b.drawStyle &&
           a.circleRadius == b.circleRadius && a.curveColour == b.curveColour;
}

// Fits the pen into the 16 bits a Call has for it. Clamping comes before the cast, so 70000 is
// kept as 65535 and does not wrap to 4464, and 0 or a negative width becomes 1.
std::uint16_t storedPen(int penWidth) {
    return static_cast<std::uint16_t>(std::clamp(penWidth, 1, 0xffff));
}

} // namespace

// The calls, the runs and the curve starts go together: callsBefore in a run and the entries of
// curveStarts_ are positions in calls_, and would point at the wrong calls if calls_ alone were
// emptied.
void PlotRecording::clear(int width, int height, Colour background) {
    width_ = width;
    height_ = height;
    background_ = background;
    calls_.clear();
    runs_.clear();
    curve_ = 0;
    curveDrawn_ = false;
    curveStarts_.clear();
}

// Calling this twice with nothing drawn in between starts one curve, not two. At the largest
// 16-bit number the count stays put instead of wrapping to 0, and what is drawn later joins that
// last curve.
void PlotRecording::newCurve() {
    // A plot over a picture that holds nothing yet is its first curve.
    if (!curveDrawn_ || curve_ == UINT16_MAX)
        return;
    ++curve_;
    curveDrawn_ = false;
    // Starts are appended in ascending order, as curveOfCall's binary search requires. A curve
    // made of runs alone adds no calls, so the next curve may start at the same number.
    curveStarts_.push_back(calls_.size());
}

// The curve is the number of starts at or before the call. With starts {3, 3, 7}, call 2 is in
// curve 0, call 3 in curve 2 (curve 1 had only runs) and call 7 in curve 3.
std::uint16_t PlotRecording::curveOfCall(std::size_t index) const {
    return static_cast<std::uint16_t>(
        std::upper_bound(curveStarts_.begin(), curveStarts_.end(), index) - curveStarts_.begin());
}

void PlotRecording::dot(float x, float y, int penWidth, Colour colour) {
    curveDrawn_ = true;
    calls_.push_back({x, y, 0, 0, colour, storedPen(penWidth), CallKind::Dot});
}

void PlotRecording::line(float fromX, float fromY, float x, float y, int penWidth, Colour colour) {
    curveDrawn_ = true;
    calls_.push_back({fromX, fromY, x, y, colour, storedPen(penWidth), CallKind::Line});
}

void PlotRecording::circle(float x, float y, float radius, int penWidth, Colour colour) {
    curveDrawn_ = true;
    calls_.push_back({x, y, radius, 0, colour, storedPen(penWidth), CallKind::Circle});
}

void PlotRecording::steps(const Steps& steps) {
    const StepRun& run = steps.run;
    // An empty run leaves curveDrawn_ alone, so it does not use up a curve number.
    if (run.count <= 0)
        return;
    curveDrawn_ = true;
    // The passes of a timed plot come as runs one after another: they are kept as one.
    if (!runs_.empty() && runs_.back().callsBefore == calls_.size() &&
        runs_.back().curve == curve_) {
        Steps& last = runs_.back().steps;
        // The new run must begin exactly where the last one ended, in t, colour and pen, and share
        // everything else that shapes its steps. Only then does replaying the longer run from the
        // first run's start give the steps of both.
        if (last.endT == run.t && last.endColour == run.drawColour && last.endPenX == steps.penX &&
            last.endPenY == steps.penY && last.scaleWidth == steps.scaleWidth &&
            last.scaleHeight == steps.scaleHeight && last.penWidth == steps.penWidth &&
            last.run.colourMode == run.colourMode && last.run.bars == run.bars &&
            sameSettings(last.run.settings, run.settings)) {
            // Only the count and the end state move on; the start t, pen and colour stay those of
            // the first run. Runs of 1000 and 500 steps become one of 1500, and the end values are
            // what the next run is compared with.
            last.run.count += run.count;
            last.endT = steps.endT;
            last.endColour = steps.endColour;
            last.endPenX = steps.endPenX;
            last.endPenY = steps.endPenY;
            return;
        }
    }
    // The number of calls so far places the run in the drawing order: after call callsBefore - 1
    // and before call callsBefore.
    runs_.push_back({steps, calls_.size(), curve_});
}

// Makes the shape again from the four numbers, whose meaning depends on the kind: c is an end
// coordinate for a line but the radius for a circle. The curve number is left to the caller to
// set.
void PlotRecording::replay(const Call& call, const ShapeSink& sink) const {
    std::optional<VectorShape> shape;
    switch (call.kind) {
    case CallKind::Dot:
        shape = dotOutline(call.a, call.b, call.penWidth, call.colour, width_, height_);
        break;
    case CallKind::Line:
        shape = lineOutline(call.a, call.b, call.c, call.d, call.penWidth, call.colour, width_,
                            height_);
        break;
    case CallKind::Circle:
        shape = circleOutline(call.a, call.b, call.c, call.penWidth, call.colour, width_, height_);
        break;
    }
    if (shape)
        sink(*shape);
}

// Steps first to first + count - 1 of the run as the plot routine draws them one by one, each
// handed on with its number in the run. The run's t before step first comes from the exact sum,
// the pen from the step before it. The points and colours are those of the rule of the steps
// (forEachStep), computed as the engine computes them, block by block with the table's
// arithmetic, which gives them bit for bit.
void PlotRecording::replay(const Steps& steps, std::int64_t first, std::int64_t count,
                           const NumberedSink& sink, const std::atomic<bool>* stop) const {
    const StepRun& run = steps.run;
    const PlotSettings& s = run.settings;
    const bool variations = run.colourMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    const StepPoints points(s.fixedRadius, s.rollingRadius, s.penDistance, s.scaleFactor,
                            steps.scaleWidth, steps.scaleHeight, Arithmetic::Vector, s.rolling);
    const StepColours colours(run.bars, Arithmetic::Vector);
    StepPointsTable table(points);
    constexpr std::size_t block = StepPointsTable::maxSteps;
    // Index 0 stands for the position before the block and 1 to block for its steps, with the
    // table's padding after them.
    constexpr std::size_t room = block + 1 + StepPointsTable::padding;
    std::vector<double> t(room);
    std::vector<float> x(room), y(room);
    std::vector<std::int32_t> ix(room), iy(room);
    std::vector<std::uint32_t> stepColours(room);

    // Reaching t directly, without going through the earlier steps, lets each piece of a run be
    // replayed by a different thread.
    double t0 = advanceParameter(run.t, s.paramStep, static_cast<std::uint64_t>(first));
    float penX = steps.penX, penY = steps.penY;
    // Step first starts where step first - 1 ended, which is the point at t0. For first = 0 the
    // recorded pen is kept, since that is where the surface's pen really was. Dots and circles do
    // not use the pen.
    if (first > 0 && s.drawStyle == DrawStyle::Lines)
        points.compute(&t0, 1, &penX, &penY);
    Colour colour = run.drawColour;
    for (std::int64_t b = 0; b < count; b += static_cast<std::int64_t>(block)) {
        // The flag is looked at once a block, so a stop can leave the piece partly handed on.
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(block), count - b));
        table.compute(t0, s.paramStep, n, 1, t.data(), x.data(), y.data(), ix.data(), iy.data());
        if (variations)
            colours.compute(t.data() + 1, n, stepColours.data() + 1);
        for (std::size_t i = 1; i <= n; ++i) {
            if (variations)
                colour = Colour{stepColours[i]};
            std::optional<VectorShape> shape;
            switch (s.drawStyle) {
            case DrawStyle::Lines:
                shape =
                    lineOutline(penX, penY, x[i], y[i], steps.penWidth, colour, width_, height_);
                // The pen moves even when lineOutline gave no shape; otherwise the next segment
                // would start from an old point.
                penX = x[i];
                penY = y[i];
                break;
            case DrawStyle::Points:
                shape = dotOutline(x[i], y[i], steps.penWidth, colour, width_, height_);
                break;
            case DrawStyle::Circles:
                shape = circleOutline(x[i], y[i], circleRadius, steps.penWidth, colour, width_,
                                      height_);
                break;
            }
            // Array index i is step i - 1 of the block: with first = 65536 and b = 0, the shape at
            // i = 1 gets number 65536.
            if (shape)
                sink(*shape, first + b + static_cast<std::int64_t>(i) - 1);
        }
        // The block's last t starts the next block, so the sum runs on across blocks without a
        // gap.
        t0 = t[n];
    }
}

void PlotRecording::replayColumn(const Steps& steps, std::int64_t rowSteps, std::int64_t offset,
                                 std::int64_t count, const NumberedSink& sink,
                                 const std::atomic<bool>* stop) const {
    const StepRun& run = steps.run;
    const PlotSettings& s = run.settings;
    const bool variations = run.colourMode == ColourMode::Variations;
    const StepPoints points(s.fixedRadius, s.rollingRadius, s.penDistance, s.scaleFactor,
                            steps.scaleWidth, steps.scaleHeight, Arithmetic::Vector, s.rolling);
    const StepColours colours(run.bars, Arithmetic::Vector);
    StepPointsTable table(points);
    constexpr std::size_t room = StepPointsTable::maxSteps + 1 + StepPointsTable::padding;
    std::vector<double> t(room);
    std::vector<float> x(room), y(room), belowX(room), belowY(room);
    std::vector<std::int32_t> ix(room), iy(room);
    std::vector<std::uint32_t> stepColours(room);
    // Compares bits rather than values: 0 and -0 count as different, and a NaN equals an identical
    // NaN.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };

    const std::int64_t total = run.count;
    std::size_t below = 0; // steps of the block a row below; 0: none
    Colour colour = run.drawColour;
    // Starts at the last row the column reaches: with 1000 steps, rows of 300 and offset 200, that
    // is (999 - 200) / 300 = row 2, whose block begins at step 800. Going upwards means that a
    // segment's later copy has been seen before the earlier one.
    for (std::int64_t row = (total - 1 - offset) / rowSteps; row >= 0; --row) {
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        const std::int64_t b = row * rowSteps + offset;
        // The last row may be cut short by the end of the run, so n can be smaller than count
        // there.
        const auto n = static_cast<std::size_t>(std::min(count, total - b));
        // t before the block's first step, from the exact sum, and the point there: the pen.
        const double t0 = advanceParameter(run.t, s.paramStep, static_cast<std::uint64_t>(b));
        // With 0 as the fourth argument the point at t0 is wanted as well: x[0], y[0] is the start
        // of the block's first segment, which the loop reads as i - 1.
        table.compute(t0, s.paramStep, n, 0, t.data(), x.data(), y.data(), ix.data(), iy.data());
        // The run's very first segment starts at the recorded pen, as in replay, not at the point
        // computed for t0.
        if (b == 0) {
            x[0] = steps.penX;
            y[0] = steps.penY;
        }
        if (variations)
            colours.compute(t.data() + 1, n, stepColours.data() + 1);
        for (std::size_t i = 1; i <= n; ++i) {
            // Both ends must match. The colour is not compared, because the later copy's colour is
            // the one that shows. If the segment below was itself left out, it equalled one
            // further down, so a later copy has still been handed on. The test against below keeps
            // a short last row from being read past its end.
            if (i <= below && same(x[i - 1], belowX[i - 1]) && same(y[i - 1], belowY[i - 1]) &&
                same(x[i], belowX[i]) && same(y[i], belowY[i]))
                continue;
            if (variations)
                colour = Colour{stepColours[i]};
            if (const std::optional<VectorShape> shape = lineOutline(
                    x[i - 1], y[i - 1], x[i], y[i], steps.penWidth, colour, width_, height_))
                sink(*shape, b + static_cast<std::int64_t>(i) - 1);
        }
        // This row becomes the row below for the next turn; the swapped-out buffers are
        // overwritten by the next compute.
        x.swap(belowX);
        y.swap(belowY);
        below = n;
    }
}

bool PlotRecording::forEachDrawnShape(const ShapeSink& sink) const {
    std::uint16_t curve = 0;
    // Sets the curve on a copy of each shape. The variable curve is captured by reference, so it
    // must be set before each replay.
    const ShapeSink ofCurve = [&sink, &curve](const VectorShape& shape) {
        VectorShape s = shape;
        s.curve = curve;
        sink(s);
    };
    const NumberedSink numbered = [&ofCurve](const VectorShape& shape, std::int64_t) {
        ofCurve(shape);
    };
    auto run = runs_.begin();
    const auto replayRun = [&] {
        curve = run->curve;
        replay(run->steps, 0, run->steps.run.count, numbered);
    };
    const bool whole = calls_.forEach([&](std::size_t index, const Call& call) {
        // Runs recorded before this call go first: one with callsBefore = 3 is replayed after call
        // 2 and before call 3.
        for (; run != runs_.end() && run->callsBefore <= index; ++run)
            replayRun();
        curve = curveOfCall(index);
        replay(call, ofCurve);
    });
    // Runs recorded after the last call are still left here, or all of them if there were no
    // calls.
    for (; run != runs_.end(); ++run)
        replayRun();
    return whole;
}

bool PlotRecording::forEachShape(const ShapeSink& sink) const {
    const std::atomic<bool> never{false};
    return forEachShape(sink, never);
}

// Splits the recording into parts, lets the threads make the shapes and gather the distinct ones,
// and calls the sink only at the end, from the calling thread.
bool PlotRecording::forEachShape(const ShapeSink& sink, const std::atomic<bool>& stop) const {
    // Every call and step has its number in the drawing order: the calls come before the runs
    // recorded after them.
    std::vector<std::uint64_t> runStart(runs_.size());
    std::uint64_t stepsBefore = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        // With two calls, a run of 5 steps, one call and a run of 3, the runs start at 2 and 3 + 5
        // = 8, and the call between them has number 7.
        runStart[r] = runs_[r].callsBefore + stepsBefore;
        stepsBefore += static_cast<std::uint64_t>(runs_[r].steps.run.count);
    }

    // The parts the threads take: the calls as one (they are read from a file in order), the
    // runs in pieces.
    struct Part {
        std::size_t run = 0;    // npos: the calls
        std::int64_t first = 0; // in phase order: the column's offset in the rows
        std::int64_t count = 0;
        std::int64_t rowSteps = 0; // 0: time order
    };
    const int threads = std::clamp(availableCores(), 1, static_cast<int>(maxThreads));
    std::vector<Part> parts;
    if (calls_.size() > 0)
        parts.push_back({std::string::npos, 0, 0});
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const Steps& steps = runs_[r].steps;
        const std::int64_t count = steps.run.count;
        // Segments in phase order, as the engine draws them: most come back in the row below
        // and are left out at the cost of a comparison, before their outline and hash are made.
        const PlotSettings& settings = steps.run.settings;
        // Only segments can take phase order, as replayColumn draws nothing else. A result of 0
        // sends the run to the pieces in time order below.
        const std::int64_t rowSteps =
            settings.drawStyle != DrawStyle::Lines
                ? 0
                : phaseRow(parameterIncrement(steps.run.t, settings.paramStep,
                                              static_cast<double>(count)),
                           curvePeriod(settings.fixedRadius, settings.rollingRadius),
                           curveSpeed(settings.fixedRadius, settings.rollingRadius,
                                      settings.penDistance, settings.scaleFactor, settings.rolling),
                           count);
        if (rowSteps > 0) {
            // One part is one column through all the rows, so the comparison with the row below
            // needs nothing from another thread. A block must not exceed
            // StepPointsTable::maxSteps, for which replayColumn sizes its buffers.
            for (std::int64_t offset = 0; offset < rowSteps; offset += blockSteps)
                parts.push_back({r, offset, std::min(blockSteps, rowSteps - offset), rowSteps});
            continue;
        }
        // Aims at four pieces a thread, so that uneven ones even out. On 8 threads 32,000,000
        // steps give pieces of 1,000,001, 32 in all; 1,000,000 steps would give 31,251, so
        // minPiece applies and there are 16.
        const std::int64_t piece = std::max<std::int64_t>(minPiece, count / (threads * 4) + 1);
        for (std::int64_t first = 0; first < count; first += piece)
            parts.push_back({r, first, std::min(piece, count - first), 0});
    }

    // The threads gather into one table of the distinct shapes, shared out in partitions.
    SharedDistinctShapes all;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> whole{true};
    const auto work = [&] {
        SharedDistinctShapes::Gatherer shapes(all);
        // Threads finish parts in no fixed order, so each shape carries its number in the drawing
        // order along with it.
        const auto add = [&](const VectorShape& shape, std::uint16_t curve, std::uint64_t order) {
            VectorShape s = shape;
            s.curve = curve;
            shapes.add(s, order);
        };
        // The atomic increment hands each part to exactly one thread, and a thread that is done
        // early simply takes the next.
        for (std::size_t i = next++; i < parts.size(); i = next++) {
            const Part& part = parts[i];
            if (part.run != std::string::npos) {
                const std::uint64_t start = runStart[part.run];
                const std::uint16_t curve = runs_[part.run].curve;
                const NumberedSink numbered = [&](const VectorShape& shape, std::int64_t k) {
                    add(shape, curve, start + static_cast<std::uint64_t>(k));
                };
                if (part.rowSteps > 0)
                    replayColumn(runs_[part.run].steps, part.rowSteps, part.first, part.count,
                                 numbered, &stop);
                else
                    replay(runs_[part.run].steps, part.first, part.count, numbered, &stop);
                continue;
            }
            std::size_t run = 0, stepsSoFar = 0;
            const bool read = calls_.forEach([&](std::size_t index, const Call& call) {
                // The callback cannot end the reading; after a stop the remaining calls are passed
                // over without making shapes.
                if (stop.load(std::memory_order_relaxed))
                    return;
                // Adds up the steps of the runs recorded before this call, the counterpart of
                // runStart, so that calls and steps share one numbering.
                for (; run < runs_.size() && runs_[run].callsBefore <= index; ++run)
                    stepsSoFar += static_cast<std::size_t>(runs_[run].steps.run.count);
                const std::uint16_t curve = curveOfCall(index);
                replay(call,
                       [&](const VectorShape& shape) { add(shape, curve, index + stepsSoFar); });
            });
            if (!read)
                whole = false;
        }
    };
    {
        // The closing brace of this block joins the helpers. They use locals of this function by
        // reference, and whole and the table are final only after the join.
        std::vector<std::jthread> helpers;
        // The calling thread works too, hence one helper less: 3 parts on 8 threads take 2
        // helpers. Without the test for no parts, 0 - 1 would wrap to a huge unsigned number.
        const std::size_t helperCount =
            parts.empty() ? 0 : std::min(parts.size(), static_cast<std::size_t>(threads)) - 1;
        for (std::size_t h = 0; h < helperCount; ++h)
            helpers.emplace_back(work);
        work();
    }
    // After a failed read or a stop the table may lack shapes, so the sink gets nothing at all
    // rather than part of a drawing.
    if (!whole || stop.load())
        return false;
    all.forEachInOrder(sink);
    return true;
}

} // namespace vyuneta
