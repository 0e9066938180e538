// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with -mavx2 -mfma. Nothing here may be an inline function or template that other
// files also use: the linker could keep this file's copy, built for AVX2, for all of them.

#include "engine/ShapeKeysAvx2.h"

#include "engine/SegmentKey.h"

#include <immintrin.h>

namespace vyuneta::avx2 {

namespace {

// Eight 32-bit values side by side, with the few operations the key rules take; a type of this
// file only, so the rules' instantiations for it are this file's own.
struct Lanes {
    __m256i v;
    explicit Lanes(__m256i value) : v(value) {}
    explicit Lanes(std::uint32_t value) : v(_mm256_set1_epi32(static_cast<int>(value))) {}
};

Lanes operator+(Lanes a, Lanes b) {
    return Lanes{_mm256_add_epi32(a.v, b.v)};
}
Lanes operator*(Lanes a, Lanes b) {
    return Lanes{_mm256_mullo_epi32(a.v, b.v)};
}
Lanes operator^(Lanes a, Lanes b) {
    return Lanes{_mm256_xor_si256(a.v, b.v)};
}
Lanes operator|(Lanes a, Lanes b) {
    return Lanes{_mm256_or_si256(a.v, b.v)};
}
Lanes operator<<(Lanes a, int bits) {
    return Lanes{_mm256_sll_epi32(a.v, _mm_cvtsi32_si128(bits))};
}
Lanes operator>>(Lanes a, int bits) {
    return Lanes{_mm256_srl_epi32(a.v, _mm_cvtsi32_si128(bits))};
}

} // namespace

std::size_t segmentKeys(const std::int32_t* ix, const std::int32_t* iy, std::size_t n,
                        const ThreadSeenShapes& seen, std::uint64_t* keys, std::uint32_t* slots,
                        std::uint16_t* unseen, const std::uint64_t* above) {
    const __m256i low = _mm256_set1_epi32(-32768);
    const __m256i high = _mm256_set1_epi32(32768);
    for (std::size_t i = 1; i <= n; i += 8) {
        const Lanes i0{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ix + i - 1))};
        const Lanes j0{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(iy + i - 1))};
        const Lanes i1{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ix + i))};
        const Lanes j1{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(iy + i))};
        const auto inRange = [&](Lanes v) {
            return _mm256_and_si256(_mm256_cmpgt_epi32(v.v, low), _mm256_cmpgt_epi32(high, v.v));
        };
        const __m256i fits = _mm256_and_si256(_mm256_and_si256(inRange(i0), inRange(j0)),
                                              _mm256_and_si256(inRange(i1), inRange(j1)));
        const Lanes keyHigh{_mm256_and_si256(fits, segmentKeyHalf(i0, j0).v)};
        const Lanes keyLow{_mm256_and_si256(fits, segmentKeyHalf(i1, j1).v)};
        // Keys 0..3 and 4..7 of the group as 64-bit values, high half above.
        const __m256i h = _mm256_permute4x64_epi64(keyHigh.v, 0xD8);
        const __m256i l = _mm256_permute4x64_epi64(keyLow.v, 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), _mm256_unpacklo_epi32(l, h));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i + 4), _mm256_unpackhi_epi32(l, h));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots + i),
                            seenSlotOf(keyHigh, keyLow, seen.bits).v);
    }
    // The look into the record one step at a time: a gather of eight is slower on some cores.
    std::size_t count = 0;
    if (above) {
        // Nearly every key repeats the one above: a branch that is seldom taken saves the look.
        for (std::size_t i = 1; i <= n; ++i) {
            const std::uint64_t key = keys[i];
            if (key == above[i] && key != 0)
                continue;
            unseen[count] = static_cast<std::uint16_t>(i);
            count += (seen.keys[slots[i]] != key) | (key == 0);
        }
        return count;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        const std::uint64_t key = keys[i];
        unseen[count] = static_cast<std::uint16_t>(i);
        count += (seen.keys[slots[i]] != key) | (key == 0);
    }
    return count;
}

} // namespace vyuneta::avx2
