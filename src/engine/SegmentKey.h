// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vyuneta {

// Slots of a thread's own record of the shapes it has met: enough for the shapes a curve of few
// distinct segments repeats, small enough to stay in the core's own cache.
constexpr int threadSeenBits = 14;

// The rules of a one-pixel segment's key and of its slot in a thread's record of met shapes,
// written once for one value (Word = std::uint32_t) and for eight side by side (the vector
// code's lanes, in ShapeKeysAvx2.cpp), so that both give the same keys and slots. The vector
// file must instantiate them only with its own lane type: an instantiation for std::uint32_t
// built there for AVX2 could be the one the linker keeps for every file.

// Half of a segment's key: the pixel numbers i and j plus 32768, 16 bits each; the end pixel
// makes the low half, the start pixel the high one. Valid for numbers from -32767 to 32767.
template <class Word> Word segmentKeyHalf(Word i, Word j) {
    return ((i + Word{32768u}) << 16) | (j + Word{32768u});
}

// The slot of a key given by its halves: both mixed by multiplication, the top bits taken.
template <class Word> Word seenSlotOf(Word keyHigh, Word keyLow, int bits) {
    return (keyHigh * Word{0x9E3779B1u} ^ keyLow * Word{0x85EBCA77u}) >> (32 - bits);
}

} // namespace vyuneta
