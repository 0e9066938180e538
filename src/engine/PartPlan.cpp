// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PartPlan.h"

#include <algorithm>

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

} // namespace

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
    return plan;
}

} // namespace vyuneta
