// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled with -mavx2 -mfma. Nothing here may be an inline function or template that other
// files also use: the linker could keep this file's copy, built for AVX2, for all of them.

#include "engine/StepPointsAvx2.h"

#include "engine/SinCosAvx2.h"

#include <immintrin.h>

namespace vyuneta::avx2 {

namespace {

// Arguments up to this size are reduced to [-pi/4, pi/4] within about 2e-16 by sinCos();
// larger ones, and infinities and NaN, take the scalar rule.
constexpr double reductionLimit = 0x1p45;
// A coordinate this close to a whole number, or a level this close to a half, is recomputed by
// the scalar rule: the sines and cosines here differ from the library's by a few 1e-15, times at
// most 1000 for a radius, far less than this, so elsewhere the floor or rounding is the same.
constexpr double guard = 1e-9;

// All ones where |v| is below reductionLimit (not for NaN).
[[gnu::always_inline]] inline __m256d reducible(__m256d v) {
    return _mm256_cmp_pd(absolute(v), _mm256_set1_pd(reductionLimit), _CMP_LT_OQ);
}

// All ones where floor(v) = f is certain: v at least guard away from the whole numbers.
[[gnu::always_inline]] inline __m256d clearOfWholeNumbers(__m256d v, __m256d f) {
    const __m256d fraction = _mm256_sub_pd(v, f);
    return _mm256_and_pd(_mm256_cmp_pd(fraction, _mm256_set1_pd(guard), _CMP_GE_OQ),
                         _mm256_cmp_pd(fraction, _mm256_set1_pd(1.0 - guard), _CMP_LE_OQ));
}

// The points of four steps, and in sure the lanes whose floors are certain.
struct FourPoints {
    __m128 x;
    __m128 y;
    int sure;
};

[[gnu::always_inline]] inline FourPoints fourPoints(const PointConstants& k, __m256d tv) {
    const __m256d da = _mm256_set1_pd(k.da), db = _mm256_set1_pd(k.db);
    const __m256d dcx = _mm256_set1_pd(k.dcx), dcy = _mm256_set1_pd(k.dcy);
    const __m256d sum = _mm256_set1_pd(k.sum), sumOverA = _mm256_set1_pd(k.sumOverA);
    // As the curve formula: theta = (B t) / A, phi = ((A ± B) / A) t.
    const __m256d theta = _mm256_div_pd(_mm256_mul_pd(db, tv), da);
    const __m256d phi = _mm256_mul_pd(sumOverA, tv);
    const SinCos a = sinCos(theta);
    const SinCos b = sinCos(phi);
    const __m256d rawX = _mm256_sub_pd(_mm256_mul_pd(sum, a.cos), _mm256_mul_pd(dcx, b.cos));
    const __m256d rawY = _mm256_sub_pd(_mm256_mul_pd(sum, a.sin), _mm256_mul_pd(dcy, b.sin));
    const __m256d dx = _mm256_floor_pd(rawX);
    const __m256d dy = _mm256_floor_pd(rawY);
    const __m256d scale = _mm256_set1_pd(k.scale);
    const __m128 px =
        _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dx), _mm256_set1_pd(k.cx)));
    const __m128 py =
        _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(scale, dy), _mm256_set1_pd(k.cy)));
    const __m256d sure =
        _mm256_and_pd(_mm256_and_pd(reducible(theta), reducible(phi)),
                      _mm256_and_pd(clearOfWholeNumbers(rawX, dx), clearOfWholeNumbers(rawY, dy)));
    return {px, py, _mm256_movemask_pd(sure)};
}

// The pixel that holds each of eight points; INT32_MIN where a point is not a number or lies
// beyond the 32-bit range.
[[gnu::always_inline]] inline void pixelsOf(const float* v, std::int32_t* pixel) {
    const __m256 f = _mm256_loadu_ps(v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_cvttps_epi32(_mm256_floor_ps(f)));
}

} // namespace

void points(const PointConstants& k, const double* t, std::size_t n, float* x, float* y,
            std::int32_t* ix, std::int32_t* iy) {
    std::size_t i = 0;
    // Two groups of four at a time, so that the processor works on both side by side.
    for (; i + 8 <= n; i += 8) {
        const FourPoints p = fourPoints(k, _mm256_loadu_pd(t + i));
        const FourPoints q = fourPoints(k, _mm256_loadu_pd(t + i + 4));
        _mm_storeu_ps(x + i, p.x);
        _mm_storeu_ps(y + i, p.y);
        _mm_storeu_ps(x + i + 4, q.x);
        _mm_storeu_ps(y + i + 4, q.y);
        const int sure = p.sure | (q.sure << 4);
        if (sure != 0xff) {
            for (int lane = 0; lane < 8; ++lane)
                if ((sure & (1 << lane)) == 0)
                    exactPoint(k, t[i + lane], x + i + lane, y + i + lane);
        }
        if (ix != nullptr) {
            pixelsOf(x + i, ix + i);
            pixelsOf(y + i, iy + i);
        }
    }
    for (; i < n; ++i) {
        exactPoint(k, t[i], x + i, y + i);
        if (ix != nullptr) {
            ix[i] = pixelOf(x[i]);
            iy[i] = pixelOf(y[i]);
        }
    }
}

void sinCosPair(double a, double b, double* values) {
    const SinCos v = sinCos(_mm256_setr_pd(a, b, 0.0, 0.0));
    alignas(32) double sines[4], cosines[4];
    _mm256_store_pd(sines, v.sin);
    _mm256_store_pd(cosines, v.cos);
    values[0] = cosines[0];
    values[1] = sines[0];
    values[2] = cosines[1];
    values[3] = sines[1];
}

namespace {

struct FourColours {
    __m128i colours;
    int sure;
};

[[gnu::always_inline]] inline FourColours fourColours(const ColourConstants& k, __m256d tv) {
    const __m256d level255 = _mm256_set1_pd(255.0);
    __m256i colour = _mm256_setzero_si256();
    __m256d sure = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    for (int channel = 0; channel < 3; ++channel) {
        // As the colour rule: |sin(t / (256 - bar)) * 255|, rounded halves to even.
        const __m256d q = _mm256_div_pd(tv, _mm256_set1_pd(k.divisors[channel]));
        const __m256d level = absolute(_mm256_mul_pd(sinCos(q).sin, level255));
        const __m256d nearestHalf = absolute(
            _mm256_sub_pd(_mm256_sub_pd(level, _mm256_floor_pd(level)), _mm256_set1_pd(0.5)));
        sure = _mm256_and_pd(
            sure, _mm256_and_pd(reducible(q),
                                _mm256_cmp_pd(nearestHalf, _mm256_set1_pd(guard), _CMP_GE_OQ)));
        const __m256d rounded = _mm256_min_pd(
            _mm256_round_pd(level, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC), level255);
        // The whole number, 0..255, into its byte of each 64-bit lane.
        const __m256i value = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(rounded));
        colour = _mm256_or_si256(colour, _mm256_sllv_epi64(value, _mm256_set1_epi64x(8 * channel)));
    }
    const __m128i packed = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(colour, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)));
    return {packed, _mm256_movemask_pd(sure)};
}

} // namespace

void colours(const ColourConstants& k, const double* t, std::size_t n, std::uint32_t* colours) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const FourColours p = fourColours(k, _mm256_loadu_pd(t + i));
        const FourColours q = fourColours(k, _mm256_loadu_pd(t + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + i), p.colours);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + i + 4), q.colours);
        const int sure = p.sure | (q.sure << 4);
        if (sure != 0xff) {
            for (int lane = 0; lane < 8; ++lane)
                if ((sure & (1 << lane)) == 0)
                    colours[i + lane] = exactColour(k, t[i + lane]);
        }
    }
    for (; i < n; ++i)
        colours[i] = exactColour(k, t[i]);
}

} // namespace vyuneta::avx2
