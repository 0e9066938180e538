/*
 * Draws a curve in memory without a window and formats its points as text. The surface gets its
 * colours, pen and size from the options, then the plot routine draws on it, directly or through a
 * tap that also passes the points to the caller.
 */
#include "tools/CurveRender.h"

#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "platform/ImageSurface.h"
#include "tools/PointTap.h"
#include "tools/RenderOptions.h"

#include <charconv>

namespace vyuneta {

QImage renderCurve(const RenderOptions& options,
                   const std::function<void(SurfacePoint)>& pointSink) {
    ImageSurface surface;
    surface.setBackColor(options.background);
    surface.setDrawWidth(options.penWidth);
    surface.resize(options.width, options.height);
    // A size that could not be allocated leaves a null image; it is returned before plotting
    // starts.
    if (surface.Image().isNull())
        return {};

    const SteadyClock clock;
    PlotRoutine routine(clock);
    if (pointSink) {
        PointTap tap(surface, pointSink);
        routine.ris(options.controls, tap);
    } else {
        routine.ris(options.controls, surface);
    }
    return surface.Image();
}

QByteArray pointLine(SurfacePoint point) {
    char buffer[64];
    char* end = buffer + sizeof buffer;
    char* p = std::to_chars(buffer, end, point.x).ptr;
    *p++ = ' ';
    p = std::to_chars(p, end, point.y).ptr;
    *p++ = '\n';
    return QByteArray(buffer, p - buffer);
}

} // namespace vyuneta
