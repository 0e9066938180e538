// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with -mavx2 -mfma. Nothing here may be an inline function or template that other
// files also use: the linker could keep this file's copy, built for AVX2, for all of them.

#include "engine/StepPointsTableAvx2.h"

#include <immintrin.h>

namespace vyuneta::avx2 {

std::size_t turnedPoints(const TurnedBlock& b, std::size_t first, std::size_t end, double* t,
                         float* x, float* y, std::int32_t* ix, std::int32_t* iy,
                         std::uint16_t* near) {
    const __m256d p = _mm256_set1_pd(b.p), q = _mm256_set1_pd(b.q);
    const __m256d r = _mm256_set1_pd(b.r), s = _mm256_set1_pd(b.s);
    const __m256d bound = _mm256_set1_pd(b.bound);
    const __m256d d = _mm256_set1_pd(b.d), t1 = _mm256_set1_pd(b.t1);
    const __m256d scale = _mm256_set1_pd(b.scale);
    const __m256d cx = _mm256_set1_pd(b.cx), cy = _mm256_set1_pd(b.cy);
    const __m256d four = _mm256_set1_pd(4.0);
    // i - 1 for the four positions of a group.
    __m256d j = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(first) - 1.0),
                              _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    std::size_t nearCount = 0;
    for (std::size_t i = first; i < end; i += 4) {
        // Exact: t at the position is a double, and the fused operation rounds only once.
        _mm256_storeu_pd(t + i, _mm256_fmadd_pd(j, d, t1));
        j = _mm256_add_pd(j, four);
        const __m256d cosT = _mm256_loadu_pd(b.cosTheta + i);
        const __m256d sinT = _mm256_loadu_pd(b.sinTheta + i);
        const __m256d cosF = _mm256_loadu_pd(b.cosPhi + i);
        const __m256d sinF = _mm256_loadu_pd(b.sinPhi + i);
        // (A + B) cos(theta1 + a) - C cos(phi1 + f) and the same with sines, angles added.
        __m256d rawX = _mm256_mul_pd(p, cosT);
        rawX = _mm256_fnmadd_pd(q, sinT, rawX);
        rawX = _mm256_fnmadd_pd(r, cosF, rawX);
        rawX = _mm256_fmadd_pd(s, sinF, rawX);
        __m256d rawY = _mm256_mul_pd(q, cosT);
        rawY = _mm256_fmadd_pd(p, sinT, rawY);
        rawY = _mm256_fnmadd_pd(s, cosF, rawY);
        rawY = _mm256_fnmadd_pd(r, sinF, rawY);
        const __m256d dx = _mm256_floor_pd(_mm256_add_pd(rawX, bound));
        const __m256d dy = _mm256_floor_pd(_mm256_add_pd(rawY, bound));
        // The floor is decided where x - bound lies at or above the floor of x + bound.
        const __m256d sure =
            _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(rawX, bound), dx, _CMP_GE_OQ),
                          _mm256_cmp_pd(_mm256_sub_pd(rawY, bound), dy, _CMP_GE_OQ));
        const __m128 px = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dx), cx));
        const __m128 py = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dy), cy));
        _mm_storeu_ps(x + i, px);
        _mm_storeu_ps(y + i, py);
        // The pixel of each point; INT32_MIN beyond the 32-bit range, as pixelOf() gives it.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ix + i), _mm_cvttps_epi32(_mm_floor_ps(px)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(iy + i), _mm_cvttps_epi32(_mm_floor_ps(py)));
        const int mask = _mm256_movemask_pd(sure);
        if (mask != 0xf) {
            for (int lane = 0; lane < 4; ++lane)
                if ((mask & (1 << lane)) == 0 && i + static_cast<std::size_t>(lane) < end)
                    near[nearCount++] =
                        static_cast<std::uint16_t>(i + static_cast<std::size_t>(lane));
        }
    }
    return nearCount;
}

} // namespace vyuneta::avx2
