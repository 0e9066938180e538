#pragma once

#include "curve/CurveGeometry.h"

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

namespace vyuneta {

class PlotRecording;
struct RenderOptions;

// Plots the curve of the options with the window's plot routine on a surface in memory of the
// options' size, pen and background, and returns the picture. A given point sink receives the
// start point and then every step's point. A null image means the picture could not be made
// (its size did not fit in memory). With a transparent background, the pixels of the background
// colour come out transparent, keeping that colour for formats without transparency. Given a
// drawing, the surface keeps the record of the plot and hands it over there, for a vector
// picture.
QImage renderCurve(const RenderOptions& options,
                   const std::function<void(SurfacePoint)>& pointSink = {},
                   std::unique_ptr<PlotRecording>* drawing = nullptr);

// One line "x y\n" for a point, each in the shortest decimal form that reads back as the same
// single-precision value, whatever the locale.
QByteArray pointLine(SurfacePoint point);

} // namespace vyuneta
