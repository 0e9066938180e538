// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot engine's state while it draws a part of a run: the part itself, shared by the
// threads, and each thread's own working arrays and records.

#include "engine/EngineCanvas.h"
#include "engine/PartPlan.h"
#include "engine/PixelWriters.h"
#include "engine/SegmentKey.h"
#include "engine/SharedShapeTable.h"
#include "engine/StepPoints.h"
#include "engine/StepPointsTable.h"
#include "engine/ThreadShapeCache.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vyuneta {

// Room in a block's arrays: step 0, the block's steps and what the vector code writes beyond.
constexpr std::size_t blockRoom = blockSteps + 1 + StepPointsTable::padding;

// One thread's own arrays and records, kept from part to part.
struct EngineWorker {
    // Wide segments, which have no key in the shared table; made when first needed.
    std::unique_ptr<ThreadShapeCache> cache;
    std::uint64_t epoch = 0; // of the picture the cache and the settled map know; 0: none
    // The points of the curve being drawn, kept with their table from run to run.
    std::unique_ptr<StepPointsTable> points;
    std::vector<double> t = std::vector<double>(blockRoom);
    std::vector<float> x = std::vector<float>(blockRoom);
    std::vector<float> y = std::vector<float>(blockRoom);
    std::vector<std::int32_t> ix = std::vector<std::int32_t>(blockRoom); // pixels of x, y
    std::vector<std::int32_t> iy = std::vector<std::int32_t>(blockRoom);
    std::vector<std::uint32_t> colours = std::vector<std::uint32_t>(blockRoom);
    std::vector<double> drawnT = std::vector<double>(blockRoom + 8);         // of the steps drawn
    std::vector<std::uint64_t> keys = std::vector<std::uint64_t>(blockRoom); // of the shapes
    // Phase order: the keys of the block a row above.
    std::vector<std::uint64_t> keysAbove = std::vector<std::uint64_t>(blockRoom);
    std::vector<double> blockStarts;
    // The shapes this thread has met since the picture, or the part, began: drawn by it or found
    // in the shared table, so skipped when met again. One key per slot, the last one met.
    std::vector<std::uint64_t> threadSeenShapes =
        std::vector<std::uint64_t>(std::size_t{1} << threadSeenBits);
    std::vector<std::uint32_t> seenSlots = std::vector<std::uint32_t>(blockRoom);
    bool clearSeen = true;
    // The steps of a block whose shape the thread has not met yet.
    std::vector<std::uint16_t> unseen = std::vector<std::uint16_t>(blockRoom);
    std::vector<std::uint64_t> settled; // a ThreadSettledPixels map and its tiles
    std::vector<std::uint64_t> settledTiles;
    std::ptrdiff_t rowWords = 0;
    std::ptrdiff_t tileRowWords = 0;
    int height = 0;
    bool clearSettled = true; // before the thread's first task of a part
    NewPixels fresh;

    ThreadSettledPixels settledPixels() {
        return {settled.data(), rowWords, settledTiles.data(), tileRowWords, height};
    }
};

// A part of a run, drawn by all its threads.
struct PartJob {
    PartJob(const StepPoints& p, const StepColours& c) : points(p), colours(c) {}

    const StepPoints& points;
    const StepColours& colours;
    double t0 = 0; // before the first step of the part
    double step = 0;
    std::int64_t count = 0;
    DrawStyle style = DrawStyle::Lines;
    float radius = 0;
    bool variations = false;
    bool cache = true;
    PartPlan plan;
    std::uint32_t pixel = 0; // one colour
    EngineCanvas canvas;
    // Varying colours: per pixel the mark of the last step covering it (see PlotEngine).
    std::uint64_t* lastSteps = nullptr;
    SharedShapeTable* shapes = nullptr;
    std::uint64_t firstNumber = 0; // in the table, of the part's step 0, less 1
    std::uint32_t* newPixels = nullptr;
    std::atomic<std::size_t>* newPixelsUsed = nullptr;
    const std::atomic<bool>* stop = nullptr; // the run's: once set, no more steps are drawn
    std::atomic<std::int64_t> nextTask{0};
    std::atomic<std::size_t> nextColoured{0};

    bool stopRequested() const { return stop && stop->load(std::memory_order_relaxed); }
};

} // namespace vyuneta
