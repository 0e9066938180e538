// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PartPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace vyuneta {

namespace {

// Steps a thread claims at a time: enough to be worth a thread, few enough to share the work
// out evenly, also when some parts draw much more than others.
constexpr std::int64_t minTaskSteps = 2 * blockSteps;
constexpr std::int64_t maxTaskSteps = 256 * blockSteps;
constexpr std::int64_t tasksPerThread = 8;
// Runs up to this many steps, divided by the threads there are, are drawn on one thread,
// straight into the picture.
constexpr std::int64_t directSteps = std::int64_t{1} << 17;

// Phase order wants at least this many rows, and this many blocks in a row; it is chosen where
// at most this share of the segments is expected to reach the table.
constexpr std::int64_t minRows = 8;
constexpr std::int64_t minRowBlocks = 4;
constexpr double phaseShare = 0.5;

} // namespace

// A row of m steps turns the curve by m * increment, n periods and delta; a step's segment comes
// back in the row below unless one of its two points crosses a pixel's edge over delta, about
// 2 * speed * |delta| of the steps (the speed being the largest, most steps move slower), and
// the first row of every column is new: m / count. Among the convergents m / n of
// increment / period, the one that leaves the fewest; time order where that is still half of
// the steps (in time order a thread's own record finds many of its repeats).
std::int64_t phaseRow(double increment, double period, double speed, std::int64_t count) {
    if (!(increment > 0) || !(period > 0) || !std::isfinite(increment / period) || !(speed >= 0) ||
        !std::isfinite(speed))
        return 0;
    const long double h = increment, p = period;
    long double x = h / p;
    long double a = std::floor(x);
    // Convergents n / m of the continued fraction, the two before and the last.
    long double n0 = 1, m0 = 0, n1 = a, m1 = 1;
    long double frac = x - a;
    std::int64_t best = 0;
    double bestShare = phaseShare;
    for (int term = 0; term < 64 && frac > 0; ++term) {
        x = 1 / frac;
        a = std::floor(x);
        frac = x - a;
        const long double n2 = a * n1 + n0, m2 = a * m1 + m0;
        n0 = n1;
        m0 = m1;
        n1 = n2;
        m1 = m2;
        if (m1 * minRows > static_cast<long double>(count))
            break;
        if (m1 < minRowBlocks * blockSteps)
            continue;
        const double delta = static_cast<double>(std::fabs(m1 * h - n1 * p));
        const double share = static_cast<double>(m1 / static_cast<long double>(count)) +
                             std::min(1.0, 2 * speed * delta);
        if (share < bestShare) {
            bestShare = share;
            best = static_cast<std::int64_t>(m1);
        }
    }
    return best;
}

PhaseColumn phaseColumn(const PartPlan& plan, std::int64_t count, std::int64_t task) {
    const std::int64_t m = plan.phaseSteps;
    const std::int64_t rows = (count + m - 1) / m;
    const std::int64_t pieces = (rows + plan.rowsPerTask - 1) / plan.rowsPerTask;
    PhaseColumn c;
    c.offset = task / pieces * blockSteps;
    c.width = std::min(blockSteps, m - c.offset);
    c.firstRow = task % pieces * plan.rowsPerTask;
    c.endRow = std::min(rows, c.firstRow + plan.rowsPerTask);
    return c;
}

double curvePeriod(int a, int b) {
    if (a == 0)
        return 0;
    const int g = std::gcd(std::abs(a), std::abs(b));
    return 2 * 3.14159265358979323846 * std::abs(a) / g;
}

double curveSpeed(int a, int b, int c, double scale, Rolling rolling) {
    if (a == 0)
        return 0;
    // The two angles turn at b / a and (a +- b) / a per unit of t, on circles of radii a +- b
    // and c; the floor of the curve's coordinates moves the point by whole units, each unit
    // a pixel or less.
    const double arm = std::abs(rolling == Rolling::Inside ? a - b : a + b);
    const double raw = (std::abs(b) * arm + std::abs(c) * arm) / std::abs(a);
    return raw * std::min(1.0, std::fabs(scale));
}

PartPlan planPart(const PartFacts& facts, const std::function<bool()>& seldomRepeats) {
    PartPlan plan;
    const std::int64_t count = facts.count;
    const int asked =
        std::clamp(facts.threads > 0 ? facts.threads : facts.availableCores, 1, maxThreads);
    const std::int64_t useful = (count + minTaskSteps - 1) / minTaskSteps;
    const int threads =
        static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(asked, useful)));

    // A short run draws most of its pixels afresh, and threads sharing them out (or noting step
    // numbers for them) would fight over the same pixels: one thread drawing straight into the
    // picture is quicker.
    bool direct = threads == 1 || count <= directSteps / threads;
    // Varying colours in a short run that seldom repeats a shape: walking the steps backwards
    // and skipping settled pixels pays only where shapes repeat, and in order each pixel is
    // simply written over.
    // In one colour such a run draws nearly every pixel afresh, and a few threads sharing its
    // pixels out gain less than they lose to each other's cache lines (eight gain about twice);
    // threads beyond the cores there are only take turns.
    const bool fewCores = std::min(threads, facts.availableCores) <= 4;
    const bool shortAndSeldom =
        count <= directSteps && (facts.variations || (!direct && fewCores)) && seldomRepeats();
    if (shortAndSeldom)
        direct = true;
    plan.threads = direct ? 1 : threads;

    if (!facts.variations)
        plan.strategy = direct ? PartStrategy::Alone : PartStrategy::Shared;
    else if (shortAndSeldom)
        plan.strategy = PartStrategy::InOrder;
    else
        plan.strategy = direct ? PartStrategy::LastFirst : PartStrategy::Numbered;

    // The shapes with a key in the shared table: one-pixel segments, dots of a wide pen and
    // circles. In order every step is drawn, so every step needs its colour.
    const bool thinLines = facts.style == DrawStyle::Lines && facts.penWidth <= 1;
    const bool wideDots = facts.style == DrawStyle::Points && facts.penWidth > 1;
    plan.dotPass = facts.style == DrawStyle::Points && facts.penWidth <= 1 &&
                   plan.strategy != PartStrategy::InOrder;
    plan.coloursWhenDrawn =
        facts.variations && plan.strategy != PartStrategy::InOrder &&
        ((facts.shapeCache && (thinLines || wideDots || facts.style == DrawStyle::Circles)) ||
         plan.dotPass);

    plan.taskSteps =
        std::clamp(count / (plan.threads * tasksPerThread), minTaskSteps, maxTaskSteps);
    plan.taskSteps = (plan.taskSteps + blockSteps - 1) / blockSteps * blockSteps;
    plan.taskCount = (count + plan.taskSteps - 1) / plan.taskSteps;

    // Phase order only where the order of the steps cannot show: in one colour, and not in a
    // run that may be stopped part-way, whose picture must then be the steps up to a point.
    // Only one-pixel segments are compared by key.
    if (!facts.variations && !facts.stoppable && thinLines && facts.shapeCache) {
        plan.phaseSteps = phaseRow(facts.increment, facts.period, facts.speed, count);
        if (plan.phaseOrder()) {
            const std::int64_t columns = (plan.phaseSteps + blockSteps - 1) / blockSteps;
            const std::int64_t rows = (count + plan.phaseSteps - 1) / plan.phaseSteps;
            // Whole columns where there are enough of them for the threads; else pieces.
            const std::int64_t wanted = plan.threads * tasksPerThread;
            const std::int64_t pieces =
                std::clamp((wanted + columns - 1) / columns, std::int64_t{1}, rows);
            plan.rowsPerTask = (rows + pieces - 1) / pieces;
            plan.taskCount = columns * ((rows + plan.rowsPerTask - 1) / plan.rowsPerTask);
            plan.taskSteps = 0;
        }
    }
    return plan;
}

} // namespace vyuneta
