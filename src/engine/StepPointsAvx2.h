// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vector code behind StepPoints and StepColours. Its source file alone is compiled for
// AVX2 and FMA, so it holds no inline function that another file could share with it, and it
// is only called after the processor has been asked.

#include <cstddef>
#include <cstdint>

namespace vyuneta::avx2 {

struct PointConstants {
    int a = 1, b = 0, c = 0;
    double scale = 1;
    float width = 0, height = 0;
    bool inside = false;
    // As the curve formula computes them: A, B, C, A + B and (A + B) / A as doubles, the centre;
    // for the inside curve A - B and (A - B) / A in place of the sum and its quotient.
    double da = 1, db = 0, dc = 0, sum = 1, sumOverA = 1, cx = 0, cy = 0;
    // What the second angle's term takes off x and y: C cos and C sin of it outside; inside
    // -C cos and C sin, the same bits as the formula's C cos added (negation is exact).
    double dcx = 0, dcy = 0;
};

struct ColourConstants {
    int bars[3] = {1, 1, 1};
    double divisors[3] = {255, 255, 255}; // 256 - bar
};

// With ix and iy, also the pixel that holds each point, as pixelOf() gives it.
void points(const PointConstants& k, const double* t, std::size_t n, float* x, float* y,
            std::int32_t* ix, std::int32_t* iy);
void colours(const ColourConstants& k, const double* t, std::size_t n, std::uint32_t* colours);

// Cosine and sine of a and of b, both below 2^45 in magnitude, within 4e-15 (the series and
// the reduction of the argument): values holds
// cos a, sin a, cos b, sin b.
void sinCosPair(double a, double b, double* values);

// The scalar rule for one value of t, for the values the vector code cannot vouch for; defined
// with the scalar code.
void exactPoint(const PointConstants& k, double t, float* x, float* y);
std::uint32_t exactColour(const ColourConstants& k, double t);

} // namespace vyuneta::avx2

namespace vyuneta {

// The number of the pixel that holds coordinate v, floor(v), or INT32_MIN where v is not a
// number or lies beyond the 32-bit range; defined with the scalar code.
std::int32_t pixelOf(float v);

} // namespace vyuneta
