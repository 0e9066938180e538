// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/BlockKeys.h"

#include "engine/ShapeKeysAvx2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace vyuneta {

namespace {

// Keys that fix the shapes' pixels exactly, for the shared table, or 0: a one-pixel segment is
// given by its end pixels, a dot or circle (of the part's one radius) by its centre.
void blockKeys(EngineWorker& w, const PartJob& job, std::int64_t n) {
    std::uint64_t* keys = w.keys.data();
    const bool thinLines = job.style == DrawStyle::Lines && job.canvas.penWidth <= 1;
    const bool centres = job.style == DrawStyle::Circles ||
                         (job.style == DrawStyle::Points && job.canvas.penWidth > 1);
    if (!job.cache || !(thinLines || centres)) {
        std::fill(keys + 1, keys + n + 1, std::uint64_t{0});
        return;
    }
    if (thinLines) {
        // Pixel numbers from -32767 to 32767 take 16 bits, none of them all zero.
        const auto inRange = [](std::int32_t v) {
            return static_cast<std::uint32_t>(v) + 32767u <= 65534u;
        };
        const auto half = [](std::int32_t i, std::int32_t j) {
            return segmentKeyHalf(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        };
        for (std::int64_t i = 1; i <= n; ++i) {
            const std::int32_t i0 = w.ix[i - 1], j0 = w.iy[i - 1], i1 = w.ix[i], j1 = w.iy[i];
            const bool fits = inRange(i0) & inRange(j0) & inRange(i1) & inRange(j1);
            const std::uint64_t key = (std::uint64_t{half(i0, j0)} << 32) | half(i1, j1);
            keys[i] = fits ? key : 0;
        }
        return;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        const float x = w.x[i], y = w.y[i];
        // Mixed with a NaN pattern, so that no finite centre gives 0; one that is not finite
        // draws nothing.
        const std::uint64_t key = ((std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32) |
                                   std::bit_cast<std::uint32_t>(y)) ^
                                  0x7fc000007fc00000ull;
        keys[i] = std::isfinite(x) && std::isfinite(y) ? key : 0;
    }
}

} // namespace

std::size_t unseenSteps(EngineWorker& w, const PartJob& job, std::int64_t n,
                        const std::uint64_t* above) {
    std::uint16_t* out = w.unseen.data();
    const bool thinLines = job.style == DrawStyle::Lines && job.canvas.penWidth <= 1;
    if (job.cache && thinLines && vectorArithmeticSupported()) {
        const avx2::ThreadSeenShapes seen{w.threadSeenShapes.data(), threadSeenBits};
        return avx2::segmentKeys(w.ix.data(), w.iy.data(), static_cast<std::size_t>(n), seen,
                                 w.keys.data(), w.seenSlots.data(), out, above);
    }
    blockKeys(w, job, n);
    std::size_t count = 0;
    if (!job.cache) {
        for (std::int64_t i = 1; i <= n; ++i)
            out[count++] = static_cast<std::uint16_t>(i);
        return count;
    }
    for (std::int64_t i = 1; i <= n; ++i) {
        const std::uint64_t key = w.keys[i];
        if (above && key != 0 && key == above[i])
            continue;
        const bool met = key != 0 && w.threadSeenShapes[seenSlot(key)] == key;
        out[count] = static_cast<std::uint16_t>(i);
        count += met ? 0 : 1;
    }
    return count;
}

bool seldomRepeats(EngineWorker& w, const PartJob& job) {
    if (!w.points || !w.points->serves(job.points))
        w.points = std::make_unique<StepPointsTable>(job.points);
    const auto n = static_cast<std::size_t>(std::min(blockSteps, job.count));
    w.points->compute(job.t0, job.step, n, 1, w.t.data(), w.x.data(), w.y.data(), w.ix.data(),
                      w.iy.data());
    // The pixels of each step's end points, from the second step on; a sample only, so the
    // pixel numbers may overlap in their 16 bits.
    std::vector<std::uint64_t> shapes;
    shapes.reserve(n);
    const auto field = [](std::int32_t v) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
    };
    for (std::size_t i = 2; i <= n; ++i)
        shapes.push_back(field(w.ix[i - 1]) << 48 | field(w.iy[i - 1]) << 32 |
                         field(w.ix[i]) << 16 | field(w.iy[i]));
    std::sort(shapes.begin(), shapes.end());
    const auto distinct =
        static_cast<std::size_t>(std::unique(shapes.begin(), shapes.end()) - shapes.begin());
    // The default model, whose shapes repeat over and over, shows about five in six distinct
    // here; a curve of long segments all.
    return 32 * distinct >= 31 * shapes.size();
}

} // namespace vyuneta
