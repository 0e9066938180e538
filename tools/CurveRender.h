#pragma once

#include "curve/CurveGeometry.h"

#include <QByteArray>
#include <QImage>

#include <functional>

namespace vyuneta {

struct RenderOptions;

// Plots the curve of the options with the window's plot routine on a surface in memory of the
// options' size, pen and background, and returns the picture. A given point sink receives the
// start point and then every step's point. A null image means the picture could not be made
// (its size did not fit in memory). With a transparent background, the pixels of the background
// colour come out transparent, keeping that colour for formats without transparency.
QImage renderCurve(const RenderOptions& options,
                   const std::function<void(SurfacePoint)>& pointSink = {});

// One line "x y\n" for a point, each in the shortest decimal form that reads back as the same
// single-precision value, whatever the locale.
QByteArray pointLine(SurfacePoint point);

} // namespace vyuneta
