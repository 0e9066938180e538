// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StepPoints.h"

#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace vyuneta {

namespace avx2 {

// Gives the scalar rules for a step's point and colour, and chooses between them and the AVX2
// code. Each constructor settles that choice for its object and prepares the constants; compute()
// then hands the whole array to the vector code or loops over the scalar rule. The vector code
// calls back into exactPoint and exactColour for lanes it cannot decide and for a tail shorter
// than eight.
void exactPoint(const PointConstants& k, double t, float* x, float* y) {
    const Rolling rolling = k.inside ? Rolling::Inside : Rolling::Outside;
    const SurfacePoint p =
        surfacePoint(curveOffset(k.a, k.b, k.c, t, rolling), k.scale, k.width, k.height);
    *x = p.x;
    *y = p.y;
}

std::uint32_t exactColour(const ColourConstants& k, double t) {
    return variationColour(channelLevel(t, k.bars[0]), channelLevel(t, k.bars[1]),
                           channelLevel(t, k.bars[2]))
        .value;
}

} // namespace avx2

std::int32_t pixelOf(float v) {
    // Negated so that NaN, which fails every comparison, lands here too; casting such values to
    // int32 would be undefined.
    if (!(v >= -2147483648.0f && v < 2147483648.0f))
        return INT32_MIN;
    // The cast alone truncates towards zero: -0.5 must give pixel -1, not 0.
    return static_cast<std::int32_t>(std::floor(v));
}

bool vectorArithmeticSupported() {
    static const bool supported = [] {
        // The one switch of every vector path, read once: for a processor or an emulator that
        // misbehaves in them, and for the tests of the scalar paths.
        if (const char* simd = std::getenv("VYUNETA_SIMD");
            simd != nullptr && std::string_view(simd) == "off")
            return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return supported;
}

StepPoints::StepPoints(int a, int b, int c, double scale, float width, float height,
                       Arithmetic arithmetic, Rolling rolling)
    : vector_(arithmetic == Arithmetic::Vector && vectorArithmeticSupported()) {
    avx2::PointConstants& k = constants_;
    k.a = a;
    k.b = b;
    k.c = c;
    k.scale = scale;
    k.width = width;
    k.height = height;
    k.da = a;
    k.db = b;
    k.dc = c;
    k.inside = rolling == Rolling::Inside;
    // For a = 5, b = 3 inside, sum is 2 and sumOverA 0.4; da must already be set for the division.
    k.sum = k.inside ? a - b : a + b;
    k.sumOverA = k.sum / k.da;
    k.dcx = k.inside ? -k.dc : k.dc;
    k.dcy = k.dc;
    k.cx = width / 2.0f;
    k.cy = height / 2.0f;
}

void StepPoints::compute(const double* t, std::size_t n, float* x, float* y, std::int32_t* ix,
                         std::int32_t* iy) const {
    if (vector_) {
        avx2::points(constants_, t, n, x, y, ix, iy);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        avx2::exactPoint(constants_, t[i], x + i, y + i);
        // Only ix is tested, so a caller passing ix must pass iy as well.
        if (ix != nullptr) {
            ix[i] = pixelOf(x[i]);
            iy[i] = pixelOf(y[i]);
        }
    }
}

StepColours::StepColours(std::array<int, 3> bars, Arithmetic arithmetic)
    : vector_(arithmetic == Arithmetic::Vector && vectorArithmeticSupported()) {
    for (int i = 0; i < 3; ++i) {
        constants_.bars[i] = bars[i];
        // Read by the vector code alone, as exactColour works from bars; a bar of 1 gives 255.
        constants_.divisors[i] = static_cast<double>(256 - bars[i]);
    }
}

void StepColours::compute(const double* t, std::size_t n, std::uint32_t* colours) const {
    if (vector_) {
        avx2::colours(constants_, t, n, colours);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        colours[i] = avx2::exactColour(constants_, t[i]);
}

} // namespace vyuneta
