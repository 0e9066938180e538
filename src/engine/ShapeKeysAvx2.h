// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vector code that gives the one-pixel segments of a block their keys and looks them up in
// a thread's record of the shapes it has met; compiled for AVX2 like StepPointsAvx2.cpp and
// called only where the processor has it.

#include <cstddef>
#include <cstdint>

namespace vyuneta::avx2 {

// A thread's record of shapes met: one key per slot.
struct ThreadSeenShapes {
    const std::uint64_t* keys = nullptr;
    int bits = 0; // 2^bits slots
};

// For the segments from pixel (ix[i - 1], iy[i - 1]) to (ix[i], iy[i]), i = 1..n: their keys by
// segmentKeyHalf(), or 0 where a number lies beyond -32767 to 32767; their slots by
// seenSlotOf(); and in unseen, in rising order, the steps whose key is 0 or not in the record
// at its slot. Where above is given, a step whose key (not 0) equals above's at its place is
// left out without a look into the record. The arrays have room for eight values beyond n.
// Returns how many steps are unseen.
std::size_t segmentKeys(const std::int32_t* ix, const std::int32_t* iy, std::size_t n,
                        const ThreadSeenShapes& seen, std::uint64_t* keys, std::uint32_t* slots,
                        std::uint16_t* unseen, const std::uint64_t* above = nullptr);

} // namespace vyuneta::avx2
