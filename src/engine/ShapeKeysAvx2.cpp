// Compiled with -mavx2 -mfma. Nothing here may be an inline function or template that other
// files also use: the linker could keep this file's copy, built for AVX2, for all of them.

#include "engine/ShapeKeysAvx2.h"

#include <immintrin.h>

namespace vyuneta::avx2 {

std::size_t segmentKeys(const std::int32_t* ix, const std::int32_t* iy, std::size_t n,
                        const SeenShapes& seen, std::uint64_t* keys, std::uint32_t* slots,
                        std::uint16_t* unseen) {
    const __m256i low = _mm256_set1_epi32(-32768);
    const __m256i high = _mm256_set1_epi32(32768);
    const __m256i offset = _mm256_set1_epi32(32768);
    // The same slot as PlotEngine's seenSlot(): both halves mixed by multiplication, the top
    // bits taken.
    const __m256i mixHigh = _mm256_set1_epi32(static_cast<int>(0x9E3779B1u));
    const __m256i mixLow = _mm256_set1_epi32(static_cast<int>(0x85EBCA77u));
    const __m128i shift = _mm_cvtsi32_si128(32 - seen.bits);
    for (std::size_t i = 1; i <= n; i += 8) {
        const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ix + i - 1));
        const __m256i j0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(iy + i - 1));
        const __m256i i1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ix + i));
        const __m256i j1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(iy + i));
        const auto inRange = [&](__m256i v) {
            return _mm256_and_si256(_mm256_cmpgt_epi32(v, low), _mm256_cmpgt_epi32(high, v));
        };
        const __m256i fits = _mm256_and_si256(_mm256_and_si256(inRange(i0), inRange(j0)),
                                              _mm256_and_si256(inRange(i1), inRange(j1)));
        const __m256i keyHigh = _mm256_and_si256(
            fits, _mm256_or_si256(_mm256_slli_epi32(_mm256_add_epi32(i0, offset), 16),
                                  _mm256_add_epi32(j0, offset)));
        const __m256i keyLow = _mm256_and_si256(
            fits, _mm256_or_si256(_mm256_slli_epi32(_mm256_add_epi32(i1, offset), 16),
                                  _mm256_add_epi32(j1, offset)));
        // Keys 0..3 and 4..7 of the group as 64-bit values, high half above.
        const __m256i h = _mm256_permute4x64_epi64(keyHigh, 0xD8);
        const __m256i l = _mm256_permute4x64_epi64(keyLow, 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), _mm256_unpacklo_epi32(l, h));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i + 4), _mm256_unpackhi_epi32(l, h));

        const __m256i mixed = _mm256_xor_si256(_mm256_mullo_epi32(keyHigh, mixHigh),
                                               _mm256_mullo_epi32(keyLow, mixLow));
        const __m256i slot = _mm256_srl_epi32(mixed, shift);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots + i), slot);
    }
    // The look into the record one step at a time: a gather of eight is slower on some cores.
    std::size_t count = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::uint64_t key = keys[i];
        unseen[count] = static_cast<std::uint16_t>(i);
        count += (seen.keys[slots[i]] != key) | (key == 0);
    }
    return count;
}

} // namespace vyuneta::avx2
