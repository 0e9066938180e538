// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// The pen's position relative to the fixed circle's centre; both always hold whole numbers.
struct CurveOffset {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const CurveOffset&, const CurveOffset&) = default;
};

// A point of the drawing surface in pixels, origin top left, y downwards.
struct SurfacePoint {
    float x = 0;
    float y = 0;
    friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

// Where the circle of radius B rolls: around the outside of the fixed circle (an epitrochoid)
// or inside it (a hypotrochoid).
enum class Rolling { Outside, Inside };

// The pen's offset for fixed radius a, rolling radius b and pen distance c at parameter t,
// floored towards minus infinity.
CurveOffset curveOffset(int a, int b, int c, double t, Rolling rolling = Rolling::Outside);

// Scales the offset by s about the centre of a w x h surface.
SurfacePoint surfacePoint(CurveOffset offset, double s, float w, float h);

// The scale factor of the two scale boxes: n / d, or 1 when either is zero.
double plotScale(double n, double d);

} // namespace vyuneta
