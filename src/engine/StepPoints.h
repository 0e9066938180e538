// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/CurveGeometry.h"
#include "engine/StepPointsAvx2.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vyuneta {

// Which arithmetic computes the steps' points and colours. Both give the same values: the
// vector code recomputes with the scalar rule every value that lands too near a rounding
// boundary for its own sine and cosine to decide it.
enum class Arithmetic { Scalar, Vector };

// True when the vector code runs: the processor has AVX2 with FMA and the environment variable
// VYUNETA_SIMD is not "off" at the first call. Otherwise Vector means Scalar, and the segment keys
// and the table of points take their scalar paths too.
bool vectorArithmeticSupported();

// The points of a curve for given values of t: surfacePoint(curveOffset(a, b, c, t, rolling),
// scale, width, height), bit for bit.
class StepPoints {
public:
    StepPoints(int a, int b, int c, double scale, float width, float height, Arithmetic arithmetic,
               Rolling rolling);

    // With ix and iy, also the pixel that holds each point: floor of the coordinate, or
    // INT32_MIN where it is not a number or beyond the 32-bit range.
    void compute(const double* t, std::size_t n, float* x, float* y, std::int32_t* ix = nullptr,
                 std::int32_t* iy = nullptr) const;

    const avx2::PointConstants& constants() const { return constants_; }
    Rolling rolling() const { return constants_.inside ? Rolling::Inside : Rolling::Outside; }
    // True when compute() runs the vector code.
    bool vectorized() const { return vector_; }

private:
    avx2::PointConstants constants_;
    bool vector_;
};

// The colours of the variations mode for given values of t: variationColour of the three
// channelLevel values, bit for bit.
class StepColours {
public:
    StepColours(std::array<int, 3> bars, Arithmetic arithmetic);

    void compute(const double* t, std::size_t n, std::uint32_t* colours) const;
    // The colour of one value of t.
    std::uint32_t at(double t) const { return avx2::exactColour(constants_, t); }

private:
    avx2::ColourConstants constants_;
    bool vector_;
};

} // namespace vyuneta
