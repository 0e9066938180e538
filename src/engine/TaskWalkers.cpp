// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TaskWalkers.h"

#include "engine/BlockKeys.h"
#include "engine/ParameterSum.h"
#include "engine/PartJob.h"
#include "engine/Raster.h"

#include <algorithm>
#include <atomic>

namespace vyuneta {

namespace {

// Steps looked up this far ahead have their table slots fetched in advance.
constexpr std::int64_t lookAhead = 48;

// t of the block's steps, t[0] being t before the first; the points of steps 1..n, and of
// step 0 too when from is 0, with their pixels; in the varying colours their colours.
void fillBlock(EngineWorker& w, const PartJob& job, double t, std::int64_t n, int from) {
    w.points->compute(t, job.step, static_cast<std::size_t>(n), static_cast<std::size_t>(from),
                      w.t.data(), w.x.data(), w.y.data(), w.ix.data(), w.iy.data());
    if (from != 0) {
        w.x[0] = w.y[0] = 0;
        w.ix[0] = w.iy[0] = 0;
    }
    if (job.variations && !job.plan.coloursWhenDrawn)
        job.colours.compute(w.t.data() + 1, static_cast<std::size_t>(n), w.colours.data() + 1);
}

// The part's first segment starts at the pen.
void startAtPen(EngineWorker& w, const PartJob& job) {
    w.x[0] = job.canvas.penX;
    w.y[0] = job.canvas.penY;
    w.ix[0] = pixelOf(w.x[0]);
    w.iy[0] = pixelOf(w.y[0]);
}

// Whether step i of the block need not be drawn: the table holds its shape (drawn with a higher
// number, in varying colours), or, for a shape without a key, the thread's own cache does. A
// one-pixel dot is quicker to look at than to look up.
// entered counts the shapes entered in the table.
bool skip(EngineWorker& w, PartJob& job, std::int64_t i, std::uint64_t number,
          std::size_t& entered) {
    if (!job.cache)
        return false;
    if (const std::uint64_t key = w.keys[i]; key != 0)
        return job.variations ? job.shapes->drawnLater(key, number, entered)
                              : job.shapes->drawnBefore(key, entered);
    if (job.style == DrawStyle::Lines && job.canvas.penWidth > 1) {
        if (!w.cache)
            w.cache = std::make_unique<ThreadShapeCache>();
        return w.cache->drawnBefore(ThreadShapeCache::Kind::Line, w.x[i - 1], w.y[i - 1], w.x[i],
                                    w.y[i]);
    }
    return false;
}

// The shape of a step: the segment from (x0, y0) to (x1, y1), or the dot or circle at (x1, y1).
template <class Plot>
void drawShape(const PartJob& job, float x0, float y0, float x1, float y1, const Plot& plot) {
    const EngineCanvas& c = job.canvas;
    switch (job.style) {
    case DrawStyle::Lines:
        if (c.penWidth <= 1)
            raster::thinLine(x0, y0, x1, y1, c.width, c.height, plot);
        else
            raster::wideLine(x0, y0, x1, y1, c.penWidth, c.width, c.height, plot);
        break;
    case DrawStyle::Points:
        raster::dot(x1, y1, c.penWidth, c.width, c.height, plot);
        break;
    case DrawStyle::Circles:
        raster::circle(x1, y1, job.radius, c.penWidth, c.width, c.height, plot);
        break;
    }
}

// The dots of steps 1..n of the block, in order, each one pixel.
template <class Plot>
void forwardDots(const EngineWorker& w, const PartJob& job, std::int64_t n, const Plot& plot) {
    const auto width = static_cast<std::uint32_t>(job.canvas.width);
    const auto height = static_cast<std::uint32_t>(job.canvas.height);
    const std::int32_t* ix = w.ix.data();
    const std::int32_t* iy = w.iy.data();
    for (std::int64_t i = 1; i <= n; ++i) {
        // A pixel beyond the picture, or of a point that is not a number, wraps past its size.
        const auto px = static_cast<std::uint32_t>(ix[i]);
        const auto py = static_cast<std::uint32_t>(iy[i]);
        if (px < width && py < height)
            plot(static_cast<int>(px), static_cast<int>(py));
    }
}

// The dots of steps n..1 of the block, block b of the part, from the last to the first in
// varying colours: first the dots that reach a pixel the thread has not settled, then their
// colours in one go, then their pixels (or step numbers).
void reverseDots(EngineWorker& w, PartJob& job, std::int64_t b, std::int64_t n) {
    const auto width = static_cast<std::uint32_t>(job.canvas.width);
    const auto height = static_cast<std::uint32_t>(job.canvas.height);
    const ThreadSettledPixels settled = w.settledPixels();
    std::uint16_t* drawn = w.unseen.data();
    std::size_t count = 0;
    for (std::int64_t i = n; i >= 1; --i) {
        const auto px = static_cast<std::uint32_t>(w.ix[i]);
        const auto py = static_cast<std::uint32_t>(w.iy[i]);
        if (px < width && py < height &&
            !settled.settle(static_cast<int>(px), static_cast<int>(py)))
            drawn[count++] = static_cast<std::uint16_t>(i);
    }
    if (count == 0)
        return;
    // In whole groups of eight, which the vector code takes at once.
    const std::size_t groups = (count + 7) / 8 * 8;
    for (std::size_t e = 0; e < groups; ++e)
        w.drawnT[e] = w.t[drawn[std::min(e, count - 1)]];
    job.colours.compute(w.drawnT.data(), groups, w.colours.data());
    const EngineCanvas& c = job.canvas;
    for (std::size_t e = 0; e < count; ++e) {
        const std::int64_t i = drawn[e];
        const auto px = static_cast<std::ptrdiff_t>(w.ix[i]);
        const auto py = static_cast<std::ptrdiff_t>(w.iy[i]);
        if (job.plan.strategy == PartStrategy::LastFirst) {
            c.pixels[py * c.stride + px] = pictureValue(w.colours[e]);
            continue;
        }
        // The highest number wins, as LatestStep keeps it.
        const std::ptrdiff_t pixel = py * c.width + px;
        const std::uint64_t mark = (static_cast<std::uint64_t>(b + i) << 24) | w.colours[e];
        std::atomic_ref<std::uint64_t> k(job.lastSteps[pixel]);
        std::uint64_t seen = k.load(std::memory_order_relaxed);
        while (seen < mark) {
            if (k.compare_exchange_weak(seen, mark, std::memory_order_relaxed)) {
                if (seen == 0)
                    w.fresh.add(pixel);
                break;
            }
        }
    }
}

// One colour: the shapes of the count steps listed in w.unseen that the shared table does not
// hold, each drawn as the part's strategy draws it.
void drawUnseen(EngineWorker& w, PartJob& job, std::size_t count) {
    const bool alone = job.plan.strategy == PartStrategy::Alone;
    const UnionPixel shared{w.settledPixels(), job.canvas.pixels, job.canvas.stride, job.pixel};
    const PlainPixel plain{job.canvas.pixels, job.canvas.stride, job.pixel};
    std::size_t entered = 0;
    job.shapes->enter();
    for (std::size_t e = 0; e < count; ++e) {
        const std::int64_t i = w.unseen[e];
        if (e + lookAhead < count && w.keys[w.unseen[e + lookAhead]] != 0)
            job.shapes->prefetch(w.keys[w.unseen[e + lookAhead]]);
        if (!skip(w, job, i, 0, entered)) {
            if (alone)
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plain);
            else
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], shared);
        }
        noteSeen(w, i);
    }
    job.shapes->leave(entered);
}

// Steps first..end - 1 of the part (numbered from 0) in order: in the one colour, or in varying
// colours each over the steps before.
void forwardTask(EngineWorker& w, PartJob& job, std::int64_t first, std::int64_t end,
                 const std::function<void()>* heartbeat) {
    const int from = job.style == DrawStyle::Lines ? 0 : 1;
    const bool alone = job.plan.strategy == PartStrategy::Alone;
    const bool inOrder = job.plan.strategy == PartStrategy::InOrder;
    const UnionPixel shared{w.settledPixels(), job.canvas.pixels, job.canvas.stride, job.pixel};
    const PlainPixel plain{job.canvas.pixels, job.canvas.stride, job.pixel};
    double t = advanceParameter(job.t0, job.step, static_cast<std::uint64_t>(first));
    for (std::int64_t b = first; b < end; b += blockSteps) {
        const std::int64_t n = std::min(blockSteps, end - b);
        fillBlock(w, job, t, n, from);
        t = w.t[n];
        if (b == 0)
            startAtPen(w, job);
        if (inOrder) {
            // Each step's shape in its colour over those of the steps before, as the plain
            // routine draws them.
            for (std::int64_t i = 1; i <= n; ++i) {
                const PlainPixel plot{job.canvas.pixels, job.canvas.stride,
                                      pictureValue(w.colours[i])};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            }
            if (heartbeat)
                (*heartbeat)();
            continue;
        }
        if (job.plan.dotPass) {
            if (alone)
                forwardDots(w, job, n, plain);
            else
                forwardDots(w, job, n, shared);
            if (heartbeat)
                (*heartbeat)();
            if (job.stopRequested())
                return;
            continue;
        }
        const std::size_t count = unseenSteps(w, job, n);
        drawUnseen(w, job, count);
        if (heartbeat)
            (*heartbeat)();
        if (job.stopRequested())
            return;
    }
}

// Phase order, one colour: task `task` of the part, one column of blocks over some rows. A
// segment equal to the one of the step a row above, which this thread has just met, is
// skipped without a look-up; only the others go on as in time order.
void phaseTask(EngineWorker& w, PartJob& job, std::int64_t task,
               const std::function<void()>* heartbeat) {
    const std::int64_t m = job.plan.phaseSteps;
    const auto [offset, width, firstRow, endRow] = phaseColumn(job.plan, job.count, task);
    // Each block from its own exact t: within a spacing of t's doubles the jump of a row is
    // one multiplication.
    double t =
        advanceParameter(job.t0, job.step, static_cast<std::uint64_t>(firstRow * m + offset));
    bool above = false;
    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const std::int64_t b = row * m + offset;
        if (b >= job.count)
            break;
        const std::int64_t n = std::min(width, job.count - b);
        fillBlock(w, job, t, n, 0);
        if (b == 0)
            startAtPen(w, job);
        // The row above had n steps at least: only the last row is shorter.
        const std::size_t count = unseenSteps(w, job, n, above ? w.keysAbove.data() : nullptr);
        drawUnseen(w, job, count);
        w.keys.swap(w.keysAbove);
        above = true;
        if (row + 1 < endRow)
            t = advanceParameter(t, job.step, static_cast<std::uint64_t>(m));
        if (heartbeat)
            (*heartbeat)();
        if (job.stopRequested())
            return;
    }
}

// The same steps from the last to the first, in varying colours: straight into the picture on
// one thread, or noting step numbers.
void reverseTask(EngineWorker& w, PartJob& job, std::int64_t first, std::int64_t end,
                 const std::function<void()>* heartbeat) {
    const int from = job.style == DrawStyle::Lines ? 0 : 1;
    const bool alone = job.plan.strategy == PartStrategy::LastFirst;
    w.blockStarts.clear();
    double t = advanceParameter(job.t0, job.step, static_cast<std::uint64_t>(first));
    for (std::int64_t b = first; b < end; b += blockSteps) {
        w.blockStarts.push_back(t);
        if (b + blockSteps < end)
            t = advanceParameter(t, job.step, blockSteps);
    }
    const auto width = static_cast<std::ptrdiff_t>(job.canvas.width);
    for (std::size_t block = w.blockStarts.size(); block-- > 0;) {
        const std::int64_t b = first + static_cast<std::int64_t>(block) * blockSteps;
        const std::int64_t n = std::min(blockSteps, end - b);
        fillBlock(w, job, w.blockStarts[block], n, from);
        if (b == 0)
            startAtPen(w, job);
        if (job.plan.dotPass) {
            reverseDots(w, job, b, n);
            if (heartbeat)
                (*heartbeat)();
            if (job.stopRequested())
                return;
            continue;
        }
        // A shape the thread met at a later step of the part was drawn with a higher number.
        const std::size_t count = unseenSteps(w, job, n);
        std::size_t entered = 0;
        job.shapes->enter();
        for (std::size_t e = count; e-- > 0;) {
            const std::int64_t i = w.unseen[e];
            if (e >= lookAhead && w.keys[w.unseen[e - lookAhead]] != 0)
                job.shapes->prefetch(w.keys[w.unseen[e - lookAhead]]);
            // Step b + i - 1 of the part; numbers start at 1, 0 meaning no step.
            const auto number = static_cast<std::uint64_t>(b + i);
            const bool skipped = skip(w, job, i, job.firstNumber + number, entered);
            noteSeen(w, i);
            if (skipped)
                continue;
            const std::uint32_t colour =
                job.plan.coloursWhenDrawn ? job.colours.at(w.t[i]) : w.colours[i];
            if (alone) {
                const LastCover plot{w.settledPixels(), job.canvas.pixels, job.canvas.stride,
                                     pictureValue(colour)};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            } else {
                const LatestStep plot{w.settledPixels(), job.lastSteps, width,
                                      (number << 24) | colour, &w.fresh};
                drawShape(job, w.x[i - 1], w.y[i - 1], w.x[i], w.y[i], plot);
            }
        }
        job.shapes->leave(entered);
        if (heartbeat)
            (*heartbeat)();
        if (job.stopRequested())
            return;
    }
}

} // namespace

void walkTasks(EngineWorker& worker, PartJob& job, const std::function<void()>* heartbeat) {
    // On the thread itself, so that the threads clear their maps side by side. One thread in one
    // colour needs no map.
    if (worker.clearSettled && job.plan.settlesPixels()) {
        worker.clearSettled = false;
        worker.rowWords = (job.canvas.width + 63) / 64;
        worker.height = job.canvas.height;
        worker.settled.assign(static_cast<std::size_t>(worker.rowWords) *
                                  static_cast<std::size_t>(job.canvas.height),
                              0);
        worker.tileRowWords = (job.canvas.width + 511) / 512;
        worker.settledTiles.assign(static_cast<std::size_t>(worker.tileRowWords) *
                                       static_cast<std::size_t>((job.canvas.height + 7) / 8),
                                   0);
    }
    if (worker.clearSeen) {
        worker.clearSeen = false;
        std::fill(worker.threadSeenShapes.begin(), worker.threadSeenShapes.end(), std::uint64_t{0});
    }
    if (!worker.points || !worker.points->serves(job.points))
        worker.points = std::make_unique<StepPointsTable>(job.points);
    worker.fresh.list = job.newPixels;
    worker.fresh.used = job.newPixelsUsed;
    // Varying colours: the tasks are taken from the last, so that each thread meets its steps in
    // falling order and may skip a pixel it has settled already.
    const bool reverse = job.plan.lastFirst();
    for (;;) {
        const std::int64_t claim = job.nextTask.fetch_add(1, std::memory_order_relaxed);
        if (claim >= job.plan.taskCount || job.stopRequested())
            break;
        if (job.plan.phaseOrder()) {
            phaseTask(worker, job, claim, heartbeat);
            continue;
        }
        const std::int64_t task = reverse ? job.plan.taskCount - 1 - claim : claim;
        const std::int64_t first = task * job.plan.taskSteps;
        const std::int64_t end = std::min(first + job.plan.taskSteps, job.count);
        if (reverse)
            reverseTask(worker, job, first, end, heartbeat);
        else
            forwardTask(worker, job, first, end, heartbeat);
    }
    worker.fresh.close();
}

void colourNewPixels(PartJob& job) {
    const std::size_t listed = job.newPixelsUsed->load(std::memory_order_relaxed);
    const EngineCanvas& c = job.canvas;
    constexpr std::size_t share = 16 * listChunk;
    for (;;) {
        const std::size_t first = job.nextColoured.fetch_add(share, std::memory_order_relaxed);
        if (first >= listed)
            break;
        const std::size_t end = std::min(first + share, listed);
        for (std::size_t e = first; e < end; ++e) {
            const std::uint32_t pixel = job.newPixels[e];
            if (pixel == noPixel)
                continue;
            std::uint64_t& mark = job.lastSteps[pixel];
            const std::uint32_t j = pixel / static_cast<std::uint32_t>(c.width);
            const std::uint32_t i = pixel - j * static_cast<std::uint32_t>(c.width);
            c.pixels[static_cast<std::ptrdiff_t>(j) * c.stride + i] =
                pictureValue(static_cast<std::uint32_t>(mark & 0xffffffu));
            mark = 0;
        }
    }
}

} // namespace vyuneta
