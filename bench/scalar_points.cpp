// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for whole-process timings: the points of a plot computed one after another with
// the curve formula and the C library's sine and cosine, nothing drawn, nothing written. A
// checksum of the points is printed so that none can be left out.
//
//   vyuneta-scalar-points [STEPS [A,B,C,STEP]]

#include "curve/CurveGeometry.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const auto steps = static_cast<std::int64_t>(argc > 1 ? std::strtod(argv[1], nullptr) : 1e8);
    int a = 50, b = 50, c = 50;
    double step = 0.5;
    if (argc > 2 && std::sscanf(argv[2], "%d,%d,%d,%lf", &a, &b, &c, &step) != 4) {
        std::fprintf(stderr, "not a curve A,B,C,STEP: %s\n", argv[2]);
        return 2;
    }
    double t = 0;
    std::uint64_t sum = 0;
    for (std::int64_t k = 0; k <= steps; ++k) {
        const vyuneta::SurfacePoint p =
            vyuneta::surfacePoint(vyuneta::curveOffset(a, b, c, t), 1.0, 1920, 1080);
        sum += std::bit_cast<std::uint32_t>(p.x) ^
               (std::uint64_t{std::bit_cast<std::uint32_t>(p.y)} << 17);
        t += step;
    }
    std::printf("%llx\n", static_cast<unsigned long long>(sum));
    return 0;
}
