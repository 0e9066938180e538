// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PlotEngine.h"

#include "curve/StepRun.h"
#include "engine/AvailableCores.h"
#include "engine/BlockKeys.h"
#include "engine/ParameterSum.h"
#include "engine/PartJob.h"
#include "engine/TaskWalkers.h"

#include <algorithm>
#include <barrier>
#include <cmath>

namespace vyuneta {

namespace {

// The step numbers kept per pixel have 40 bits above the colour's 24; a longer run is drawn in
// parts of this many steps, each coloured before the next.
constexpr std::int64_t maxPartSteps = std::int64_t{1} << 39;

// In one colour a long run is drawn in parts that each end where t reaches a power of two, at
// least this many steps apart, so that most of a part's steps share t's increment: the phase
// order's rows are chosen for it.
constexpr std::int64_t minSpacingPart = std::int64_t{1} << 22;

// Steps from t until t reaches the first power of two beyond minSpacingPart steps on, at most
// left; an estimate (the parts may end anywhere).
std::int64_t spacingPartSteps(double t, double step, std::int64_t left) {
    if (!(step > 0) || !(t >= 0) || left <= minSpacingPart)
        return left;
    const double reach = t + step * static_cast<double>(minSpacingPart);
    if (!std::isfinite(reach) || !(reach > 0))
        return left;
    const double bound = std::ldexp(1.0, std::ilogb(reach) + 1);
    const double steps = std::ceil((bound - t) / step);
    return steps >= static_cast<double>(left) ? left : static_cast<std::int64_t>(steps);
}

} // namespace

PlotEngine::PlotEngine() = default;
PlotEngine::~PlotEngine() = default;

void PlotEngine::drawPart(PartJob& job, PartFacts facts, std::uint64_t pictureEpoch, bool newPlot,
                          const std::function<void()>& heartbeat) {
    facts.count = job.count;
    facts.variations = job.variations;
    facts.style = job.style;
    facts.penWidth = job.canvas.penWidth;
    facts.shapeCache = job.cache;
    facts.threads = options_.threads;
    facts.availableCores = availableCores();
    job.plan = planPart(facts, [&] {
        if (workers_.empty())
            workers_.push_back(std::make_unique<EngineWorker>());
        return seldomRepeats(*workers_[0], job);
    });
    const int threads = job.plan.threads;

    // One colour: the table stays valid while the picture keeps its epoch. Varying colours: it
    // is cleared for each plot, only to make room.
    if (job.variations ? newPlot : shapesEpoch_ != pictureEpoch)
        shapes_.forget();
    shapesEpoch_ = job.variations ? 0 : pictureEpoch;
    shapes_.prepare(job.count, job.variations);
    job.shapes = &shapes_;
    job.firstNumber = shapes_.numbered();
    if (job.variations)
        shapes_.number(static_cast<std::uint64_t>(job.count));
    newPixelsUsed_.store(0, std::memory_order_relaxed);

    while (static_cast<int>(workers_.size()) < threads)
        workers_.push_back(std::make_unique<EngineWorker>());
    for (int w = 0; w < threads; ++w) {
        EngineWorker& worker = *workers_[w];
        // One colour: what a thread drew stays valid while the picture keeps its epoch.
        // Varying colours: the cache and the settled map hold only this part's steps.
        if (job.variations || worker.epoch != pictureEpoch) {
            if (worker.cache)
                worker.cache->reset();
            worker.clearSettled = true;
            worker.clearSeen = true;
            worker.epoch = job.variations ? 0 : pictureEpoch;
        }
    }

    const bool numbered = job.plan.strategy == PartStrategy::Numbered;
    std::barrier sync(threads);
    const auto run = [&](int w, const std::function<void()>* beat) {
        walkTasks(*workers_[w], job, beat);
        if (numbered) {
            sync.arrive_and_wait();
            colourNewPixels(job);
        }
    };
    const int helpers = pool_.start(threads - 1, [&run](int w) { run(w, nullptr); });
    // Threads the system would not give: the others take their share.
    for (int missing = helpers + 1; missing < threads; ++missing)
        sync.arrive_and_drop();
    run(0, heartbeat ? &heartbeat : nullptr);
    // Once more while the helpers finish: they may have taken every task before this thread
    // claimed one.
    if (heartbeat)
        heartbeat();
    pool_.wait();
}

void PlotEngine::draw(StepRun& run, EngineCanvas& canvas, std::uint64_t pictureEpoch,
                      const std::function<void()>& heartbeat) {
    if (run.count <= 0)
        return;
    const PlotSettings& s = run.settings;
    const Arithmetic arithmetic =
        options_.vectorArithmetic ? Arithmetic::Vector : Arithmetic::Scalar;
    const StepPoints points(s.fixedRadius, s.rollingRadius, s.penDistance, s.scaleFactor,
                            canvas.scaleWidth, canvas.scaleHeight, arithmetic, s.rolling);
    const StepColours colours(run.bars, arithmetic);
    const bool variations = run.colourMode == ColourMode::Variations;

    const bool drawable = canvas.pixels != nullptr && canvas.width > 0 && canvas.height > 0;
    if (drawable && variations) {
        const std::size_t size =
            static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height);
        if (lastStep_.size() != size) {
            lastStep_.reset(size);
            newPixels_.reset(size + static_cast<std::size_t>(maxThreads) * listChunk);
        }
    }

    // What decides the order of the steps (PartPlan).
    PartFacts curve;
    curve.period = curvePeriod(s.fixedRadius, s.rollingRadius);
    curve.speed =
        curveSpeed(s.fixedRadius, s.rollingRadius, s.penDistance, s.scaleFactor, s.rolling);
    curve.stoppable = run.stop != nullptr;
    const bool phaseCapable = !variations && !curve.stoppable && s.drawStyle == DrawStyle::Lines;

    double t = run.t;
    if (drawable) {
        for (std::int64_t left = run.count; left > 0 && !run.stopRequested();) {
            PartJob job(points, colours);
            job.t0 = t;
            job.step = s.paramStep;
            job.count = variations     ? std::min(left, maxPartSteps)
                        : phaseCapable ? spacingPartSteps(t, s.paramStep, left)
                                       : left;
            curve.increment = parameterIncrement(t, s.paramStep, static_cast<double>(job.count));
            job.style = s.drawStyle;
            job.radius = static_cast<float>(s.circleRadius);
            job.variations = variations;
            job.cache = options_.shapeCache;
            job.pixel = pictureValue(run.drawColour.value);
            job.canvas = canvas;
            job.lastSteps = lastStep_.data();
            job.newPixels = newPixels_.data();
            job.newPixelsUsed = &newPixelsUsed_;
            job.stop = run.stop;
            drawPart(job, curve, pictureEpoch, run.opensPlot && left == run.count, heartbeat);
            left -= job.count;
            t = advanceParameter(t, s.paramStep, static_cast<std::uint64_t>(job.count));
            // The next part's first segment starts at this part's last point.
            if (left > 0 && s.drawStyle == DrawStyle::Lines)
                points.compute(&t, 1, &canvas.penX, &canvas.penY);
        }
    } else {
        t = advanceParameter(t, s.paramStep, static_cast<std::uint64_t>(run.count));
    }

    // What the last step leaves: t, the pen at its point (a circle does not move the pen) and
    // its colour.
    run.t = t;
    if (s.drawStyle != DrawStyle::Circles)
        points.compute(&t, 1, &canvas.penX, &canvas.penY);
    if (variations)
        run.drawColour = Colour{colours.at(t)};
}

} // namespace vyuneta
