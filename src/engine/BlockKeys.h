// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The de-duplication of a block's shapes: keys that fix a shape's pixels exactly, for the shared
// table, and each thread's record of the shapes it has met, which leaves most repeats out
// before they are looked up there.

#include "engine/PartJob.h"
#include "engine/SegmentKey.h"

#include <cstddef>
#include <cstdint>

namespace vyuneta {

// Keys of steps 1..n of the block in w.keys (0 for a shape without one) and the steps whose
// shape the thread has not met (or that have no key), in order, in w.unseen; their number. Most
// steps of a curve that repeats its segments are left out here, at the cost of a look into the
// core's own cache. Where above is given (phase order: the keys of the block a row above), a
// step whose key equals the one above is left out without that look.
std::size_t unseenSteps(EngineWorker& w, const PartJob& job, std::int64_t n,
                        const std::uint64_t* above = nullptr);

// The slot of the thread's record that a shape's key goes to; the vector code takes the same.
inline std::size_t seenSlot(std::uint64_t key) {
    return seenSlotOf(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key),
                      threadSeenBits);
}

// Notes that the thread has met the shape of step i.
inline void noteSeen(EngineWorker& w, std::int64_t i) {
    if (const std::uint64_t key = w.keys[i]; key != 0)
        w.threadSeenShapes[seenSlot(key)] = key;
}

// True when few of the part's first steps repeat a shape; computes them with w's arrays.
bool seldomRepeats(EngineWorker& w, const PartJob& job);

} // namespace vyuneta
