// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/CurveGeometry.h"

#include <cmath>

namespace vyuneta {

CurveOffset curveOffset(int a, int b, int c, double t, Rolling rolling) {
    const double da = a;
    if (rolling == Rolling::Inside) {
        // In this order, so that every way of computing the inside curve gives the same bits.
        const double difference = a - b; // exact; negative where B is the larger circle
        const double theta = (static_cast<double>(b) * t) / da;
        const double psi = (difference / da) * t;
        const double rawX = difference * std::cos(theta) + static_cast<double>(c) * std::cos(psi);
        const double rawY = difference * std::sin(theta) - static_cast<double>(c) * std::sin(psi);
        return {std::floor(rawX), std::floor(rawY)};
    }
    const double sum = a + b; // exact: at most 1000
    const double theta = (static_cast<double>(b) * t) / da;
    const double phi = (sum / da) * t;
    const double rawX = sum * std::cos(theta) - static_cast<double>(c) * std::cos(phi);
    const double rawY = sum * std::sin(theta) - static_cast<double>(c) * std::sin(phi);
    return {std::floor(rawX), std::floor(rawY)};
}

SurfacePoint surfacePoint(CurveOffset offset, double s, float w, float h) {
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    // Summed in double and narrowed to float once, at the end.
    return {static_cast<float>(s * offset.dx + static_cast<double>(cx)),
            static_cast<float>(s * offset.dy + static_cast<double>(cy))};
}

double plotScale(double n, double d) {
    // A zero n would otherwise shrink the whole curve to the centre point.
    if (n != 0.0 && d != 0.0)
        return n / d;
    return 1.0;
}

} // namespace vyuneta
