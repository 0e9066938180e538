// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/CurveRender.h"

#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "renderer/PointTap.h"
#include "renderer/RenderOptions.h"
#include "renderer/StepWatch.h"

#include <charconv>

namespace vyuneta {

QImage renderCurve(const RenderOptions& options, const std::function<void(SurfacePoint)>& pointSink,
                   const StepMarks& marks, std::unique_ptr<PlotRecording>* drawing) {
    ImageSurface surface;
    surface.setRecording(drawing != nullptr);
    surface.setBackColor(options.background);
    surface.setDrawWidth(options.penWidth);
    surface.resize(options.width, options.height);
    if (surface.Image().isNull())
        return {};

    const SteadyClock clock;
    PlotRoutine routine(clock);
    const auto plot = [&](DrawingSurface& target) {
        // A sheet's curves one over the other, as the window draws them over each other: each
        // with its own pen, none clearing the picture.
        for (const SheetCurve& earlier : options.earlierCurves) {
            surface.setDrawWidth(earlier.penWidth);
            routine.ris(earlier.curve, target);
            routine.setDrawOver(true);
        }
        surface.setDrawWidth(options.penWidth);
        if (!marks.reached) {
            routine.ris(options.curve, target);
            return;
        }
        StepWatch watch(target, marks.first,
                        [&](std::int64_t done) { return marks.reached(done, surface.Image()); });
        routine.ris(options.curve, watch);
    };
    if (pointSink) {
        PointTap tap(surface, pointSink);
        plot(tap);
    } else {
        plot(surface);
    }
    if (drawing)
        *drawing = surface.takeRecording();
    if (!options.transparentBackground)
        return surface.Image();

    // The surface's RGB32 pixels are opaque ARGB32 ones: a copy takes them without a conversion,
    // which Qt would spread over threads that it may fail to start when memory is short.
    QImage picture = surface.Image().copy();
    if (picture.isNull() || !picture.reinterpretAsFormat(QImage::Format_ARGB32))
        return {};
    const QRgb background = ImageSurface::toQRgb(options.background);
    const QRgb clear = background & RGB_MASK; // alpha 0, the colour kept
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == background)
                line[x] = clear;
    }
    return picture;
}

QByteArray pointLine(SurfacePoint point) {
    // A float's shortest form has at most 15 characters, so two of them with the blank and the
    // line end fit, and the results of to_chars need no check.
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* p = std::to_chars(buffer, end, point.x).ptr;
    *p++ = ' ';
    p = std::to_chars(p, end, point.y).ptr;
    *p++ = '\n';
    return QByteArray(buffer, p - buffer);
}

} // namespace vyuneta
