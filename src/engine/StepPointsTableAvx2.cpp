// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with -mavx2 -mfma. Nothing here may be an inline function or template that other
// files also use: the linker could keep this file's copy, built for AVX2, for all of them.

#include "engine/StepPointsTableAvx2.h"

#include "engine/SinCosAvx2.h"

#include <algorithm>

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

namespace {

// Cosine and sine of the differences between the plain formula's angles and the table's: below
// 1e-4 a series to the 2nd and 3rd power leaves less than 5e-18 of them, below 0.1 one to the
// 8th and 9th power less than 3e-13; larger ones take the full sine and cosine.
template <TurnSize size> [[gnu::always_inline]] inline SinCos turnOf(__m256d a) {
    if constexpr (size == TurnSize::Large)
        return sinCos(a);
    const __m256d z = _mm256_mul_pd(a, a);
    if constexpr (size == TurnSize::Tiny) {
        const __m256d c = _mm256_fnmadd_pd(z, _mm256_set1_pd(0.5), _mm256_set1_pd(1.0));
        const __m256d s = _mm256_fnmadd_pd(_mm256_mul_pd(z, _mm256_set1_pd(1.0 / 6.0)), a, a);
        return {s, c};
    }
    __m256d c = _mm256_set1_pd(-1.0 / 720.0);
    c = _mm256_fmadd_pd(c, z, _mm256_set1_pd(1.0 / 24.0));
    c = _mm256_fmadd_pd(c, z, _mm256_set1_pd(-0.5));
    c = _mm256_fmadd_pd(c, z, _mm256_set1_pd(1.0));
    __m256d s = _mm256_set1_pd(-1.0 / 5040.0);
    s = _mm256_fmadd_pd(s, z, _mm256_set1_pd(1.0 / 120.0));
    s = _mm256_fmadd_pd(s, z, _mm256_set1_pd(-1.0 / 6.0));
    s = _mm256_fmadd_pd(_mm256_mul_pd(s, z), a, a);
    return {s, c};
}

template <TurnSize size>
std::size_t refinedGroups(const TurnedBlock& b, const AngleOffsets& o,
                          const std::uint16_t* positions, std::size_t first, std::size_t end,
                          double* t, float* x, float* y, std::int32_t* ix, std::int32_t* iy,
                          std::uint16_t* open) {
    const __m256d p = _mm256_set1_pd(b.p), q = _mm256_set1_pd(b.q);
    const __m256d r = _mm256_set1_pd(b.r), s = _mm256_set1_pd(b.s);
    const __m256d bound = _mm256_set1_pd(o.bound);
    const __m256d d = _mm256_set1_pd(b.d), t1 = _mm256_set1_pd(b.t1);
    const __m256d scale = _mm256_set1_pd(b.scale);
    const __m256d cx = _mm256_set1_pd(b.cx), cy = _mm256_set1_pd(b.cy);
    const __m256d da = _mm256_set1_pd(o.da), db = _mm256_set1_pd(o.db);
    const __m256d inverseA = _mm256_set1_pd(o.inverseA), sumOverA = _mm256_set1_pd(o.sumOverA);
    const __m256d thetaOffset = _mm256_set1_pd(o.thetaOffset);
    const __m256d phiOffset = _mm256_set1_pd(o.phiOffset);
    const __m256d phiSense = _mm256_set1_pd(o.phiSense);
    std::size_t openCount = 0;
    // i - 1 for the four positions of a group, along the block.
    __m256d along = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(first) - 1.0),
                                  _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    for (std::size_t e = first; e < end; e += 4) {
        // The four positions; a list's last group repeats its last entry.
        std::size_t at[4] = {e, e + 1, e + 2, e + 3};
        __m256d j = along;
        along = _mm256_add_pd(along, _mm256_set1_pd(4.0));
        if (positions != nullptr) {
            for (int lane = 0; lane < 4; ++lane)
                at[lane] = positions[std::min(e + static_cast<std::size_t>(lane), end - 1)];
            j = _mm256_sub_pd(_mm256_setr_pd(static_cast<double>(at[0]), static_cast<double>(at[1]),
                                             static_cast<double>(at[2]),
                                             static_cast<double>(at[3])),
                              _mm256_set1_pd(1.0));
        }
        const auto gather = [&at, positions](const double* table) {
            return positions != nullptr
                       ? _mm256_setr_pd(table[at[0]], table[at[1]], table[at[2]], table[at[3]])
                       : _mm256_loadu_pd(table + at[0]);
        };
        const __m256d tv = _mm256_fmadd_pd(j, d, t1);
        const __m256d cosT = gather(b.cosTheta), sinT = gather(b.sinTheta);
        const __m256d cosF = gather(b.cosPhi), sinF = gather(b.sinPhi);
        // The two terms of the curve formula at the table's angles, apart.
        const __m256d x1 = _mm256_fnmadd_pd(q, sinT, _mm256_mul_pd(p, cosT));
        const __m256d y1 = _mm256_fmadd_pd(p, sinT, _mm256_mul_pd(q, cosT));
        const __m256d x2 = _mm256_fnmadd_pd(s, sinF, _mm256_mul_pd(r, cosF));
        const __m256d y2 = _mm256_fmadd_pd(r, sinF, _mm256_mul_pd(s, cosF));
        // theta = (B t) / A: both roundings recovered exactly, the product's by a fused
        // operation and the quotient's as its remainder.
        const __m256d product = _mm256_mul_pd(db, tv);
        const __m256d productError = _mm256_fmsub_pd(db, tv, product);
        const __m256d theta = _mm256_div_pd(product, da);
        const __m256d remainder = _mm256_fnmadd_pd(theta, da, product);
        const __m256d thetaOffsetHere =
            _mm256_mul_pd(_mm256_add_pd(productError, remainder), inverseA);
        const __m256d dTheta = _mm256_sub_pd(thetaOffset, thetaOffsetHere);
        // phi = ((A + B) / A) t: one rounding, recovered exactly.
        const __m256d phi = _mm256_mul_pd(sumOverA, tv);
        const __m256d dPhi =
            _mm256_mul_pd(phiSense, _mm256_sub_pd(phiOffset, _mm256_fmsub_pd(sumOverA, tv, phi)));
        const SinCos turnTheta = turnOf<size>(dTheta);
        const SinCos turnPhi = turnOf<size>(dPhi);
        const __m256d rawX =
            _mm256_sub_pd(_mm256_fmsub_pd(x1, turnTheta.cos, _mm256_mul_pd(y1, turnTheta.sin)),
                          _mm256_fmsub_pd(x2, turnPhi.cos, _mm256_mul_pd(y2, turnPhi.sin)));
        const __m256d rawY =
            _mm256_sub_pd(_mm256_fmadd_pd(y1, turnTheta.cos, _mm256_mul_pd(x1, turnTheta.sin)),
                          _mm256_fmadd_pd(y2, turnPhi.cos, _mm256_mul_pd(x2, turnPhi.sin)));
        const __m256d dx = _mm256_floor_pd(_mm256_add_pd(rawX, bound));
        const __m256d dy = _mm256_floor_pd(_mm256_add_pd(rawY, bound));
        const __m256d sure =
            _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(rawX, bound), dx, _CMP_GE_OQ),
                          _mm256_cmp_pd(_mm256_sub_pd(rawY, bound), dy, _CMP_GE_OQ));
        const __m128 px = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dx), cx));
        const __m128 py = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dy), cy));
        const __m128i pix = _mm_cvttps_epi32(_mm_floor_ps(px));
        const __m128i piy = _mm_cvttps_epi32(_mm_floor_ps(py));
        const int mask = _mm256_movemask_pd(sure);
        if (positions == nullptr) {
            _mm256_storeu_pd(t + e, tv);
            _mm_storeu_ps(x + e, px);
            _mm_storeu_ps(y + e, py);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(ix + e), pix);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(iy + e), piy);
            if (mask != 0xf) {
                for (int lane = 0; lane < 4; ++lane)
                    if ((mask & (1 << lane)) == 0 && e + static_cast<std::size_t>(lane) < end)
                        open[openCount++] = static_cast<std::uint16_t>(at[lane]);
            }
            continue;
        }
        alignas(16) float xs[4], ys[4];
        alignas(16) std::int32_t ixs[4], iys[4];
        _mm_store_ps(xs, px);
        _mm_store_ps(ys, py);
        _mm_store_si128(reinterpret_cast<__m128i*>(ixs), pix);
        _mm_store_si128(reinterpret_cast<__m128i*>(iys), piy);
        for (int lane = 0; lane < 4 && e + static_cast<std::size_t>(lane) < end; ++lane) {
            const std::size_t i = at[lane];
            x[i] = xs[lane];
            y[i] = ys[lane];
            ix[i] = ixs[lane];
            iy[i] = iys[lane];
            if ((mask & (1 << lane)) == 0)
                open[openCount++] = static_cast<std::uint16_t>(i);
        }
    }
    return openCount;
}

} // namespace

std::size_t refinedPoints(const TurnedBlock& b, const AngleOffsets& o,
                          const std::uint16_t* positions, std::size_t first, std::size_t end,
                          double* t, float* x, float* y, std::int32_t* ix, std::int32_t* iy,
                          std::uint16_t* open) {
    switch (o.turns) {
    case TurnSize::Tiny:
        return refinedGroups<TurnSize::Tiny>(b, o, positions, first, end, t, x, y, ix, iy, open);
    case TurnSize::Small:
        return refinedGroups<TurnSize::Small>(b, o, positions, first, end, t, x, y, ix, iy, open);
    case TurnSize::Large:
        break;
    }
    return refinedGroups<TurnSize::Large>(b, o, positions, first, end, t, x, y, ix, iy, open);
}

} // namespace vyuneta::avx2
