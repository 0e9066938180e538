// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/CurveGeometry.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

namespace vyuneta {

class PlotRecording;
struct RenderOptions;

// Stops on the way through a plot: `reached` is called with the picture as it stands after
// `first` steps, and then after every step count it returns, always a larger one.
struct StepMarks {
    std::int64_t first = 0;
    std::function<std::int64_t(std::int64_t stepsDone, const QImage& picture)> reached;
};

// Plots the curve of the options with the window's plot routine on a surface in memory of the
// options' size, pen and background, and returns the picture. A given point sink receives the
// start point and then every step's point. A null image means the picture could not be made
// (its size did not fit in memory). With a transparent background, the pixels of the background
// colour come out transparent, keeping that colour for formats without transparency. Given a
// drawing, the surface keeps the record of the plot and hands it over there, for a vector
// picture.
QImage renderCurve(const RenderOptions& options,
                   const std::function<void(SurfacePoint)>& pointSink = {},
                   const StepMarks& marks = {}, std::unique_ptr<PlotRecording>* drawing = nullptr);

// One line "x y\n" for a point, each in the shortest decimal form that reads back as the same
// single-precision value, whatever the locale.
QByteArray pointLine(SurfacePoint point);

} // namespace vyuneta
