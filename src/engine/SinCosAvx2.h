// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four-wide sine and cosine of the vector arithmetic. Only files compiled for AVX2 and FMA
// include this, and everything here has internal linkage and is always inlined, so that no copy
// built for AVX2 can stand in for code of the other files.

#include <immintrin.h>

namespace vyuneta::avx2 {
namespace {

// pi/2 = p1 + p2 + p3 to about 1e-49, and 2/pi.
constexpr double p1 = 0x1.921fb54442d18p+0;
constexpr double p2 = 0x1.1a62633145c07p-54;
constexpr double p3 = -0x1.f1976b7ed8fbcp-110;
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
// Added to a whole number below 2^51, it leaves that number in the low bits of the mantissa.
constexpr double integerShifter = 0x1.8p52;

struct SinCos {
    __m256d sin;
    __m256d cos;
};

[[gnu::always_inline]] inline __m256d absolute(__m256d v) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
}

// Sine and cosine of four arguments below 2^45 in magnitude: the argument less the nearest
// multiple k of pi/2 (within about 2e-16), then Taylor series to the 15th and 14th power, which
// for the reduced argument (under 0.8) leave an error below 2e-15.
[[gnu::always_inline]] inline SinCos sinCos(__m256d x) {
    const __m256d k = _mm256_round_pd(_mm256_mul_pd(x, _mm256_set1_pd(twoOverPi)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd(k, _mm256_set1_pd(p1), x);
    r = _mm256_fnmadd_pd(k, _mm256_set1_pd(p2), r);
    r = _mm256_fnmadd_pd(k, _mm256_set1_pd(p3), r);
    const __m256d r2 = _mm256_mul_pd(r, r);

    __m256d s = _mm256_set1_pd(-1.0 / 1307674368000.0);
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(1.0 / 6227020800.0));
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(-1.0 / 39916800.0));
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(1.0 / 362880.0));
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(-1.0 / 5040.0));
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(1.0 / 120.0));
    s = _mm256_fmadd_pd(s, r2, _mm256_set1_pd(-1.0 / 6.0));
    const __m256d sinR = _mm256_fmadd_pd(_mm256_mul_pd(s, r2), r, r);

    __m256d c = _mm256_set1_pd(-1.0 / 87178291200.0);
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(1.0 / 479001600.0));
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(-1.0 / 3628800.0));
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(1.0 / 40320.0));
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(-1.0 / 720.0));
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(1.0 / 24.0));
    c = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(-0.5));
    const __m256d cosR = _mm256_fmadd_pd(c, r2, _mm256_set1_pd(1.0));

    // Quadrant k mod 4: odd swaps sine and cosine; the sine changes sign in quadrants 2 and 3,
    // the cosine in 1 and 2.
    const __m256i q = _mm256_castpd_si256(_mm256_add_pd(k, _mm256_set1_pd(integerShifter)));
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256i two = _mm256_set1_epi64x(2);
    const __m256d odd = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(q, one), one));
    const __m256d sinSign = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_and_si256(q, two), 62));
    const __m256d cosSign =
        _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_and_si256(_mm256_add_epi64(q, one), two), 62));
    return {_mm256_xor_pd(_mm256_blendv_pd(sinR, cosR, odd), sinSign),
            _mm256_xor_pd(_mm256_blendv_pd(cosR, sinR, odd), cosSign)};
}

} // namespace
} // namespace vyuneta::avx2
