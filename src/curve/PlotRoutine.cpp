#include "curve/PlotRoutine.h"

#include "curve/Clock.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "curve/DrawingSurface.h"
#include "platform/ImageSurface.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdint>

namespace vyuneta {

namespace {

template <class Surface>
SurfacePoint pointAt(const PlotSettings& s, double t, const Surface& surface) {
    const CurveOffset offset = curveOffset(s.fixedRadius, s.rollingRadius, s.penDistance, t);
    return surfacePoint(offset, s.scaleFactor, surface.ScaleWidth(), surface.ScaleHeight());
}

// The passes of a plot, from the clock reading on. A template so that on the picture in memory,
// a final class, the calls of every step are direct and the check for a repeated shape inlined.
template <class Surface>
void drawPasses(const PlotSettings& s, const PlotControls& controls, const Clock& clock, double t,
                bool lastPass, Surface& surface) {
    Colour drawColour = s.curveColour;
    const double startTime = clock.seconds();
    double lastProgress = startTime;
    const bool variations = controls.variationMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    // The seconds box cannot change while the plot runs, so it is read once.
    const double seconds = numberFromText(controls.text2);

    do {
        if (!lastPass) {
            const double now = clock.seconds();
            if (std::floor(now - startTime) > seconds)
                lastPass = true;
            if (now - lastProgress >= PlotRoutine::progressInterval) {
                surface.showProgress();
                lastProgress = now;
            }
        }
        // The counter runs from 0 to the bound inclusive; a bound below 0 gives no step.
        for (std::int64_t k = 0; static_cast<double>(k) <= s.stepCount; ++k) {
            t += s.paramStep;
            if (variations) {
                drawColour = variationColour(channelLevel(t, controls.hscroll1[0]),
                                             channelLevel(t, controls.hscroll1[1]),
                                             channelLevel(t, controls.hscroll1[2]));
            }
            const SurfacePoint p = pointAt(s, t, surface);
            switch (s.drawStyle) {
            case DrawStyle::Lines:
                surface.Line(p.x, p.y, drawColour);
                break;
            case DrawStyle::Points:
                surface.PSet(p.x, p.y, drawColour);
                break;
            case DrawStyle::Circles:
                surface.Circle(p.x, p.y, circleRadius, drawColour);
                break;
            }
        }
    } while (!lastPass);
}

} // namespace

void PlotRoutine::ris(const PlotControls& controls, DrawingSurface& surface) {
    surface.Cls();
    double t = 0;

    PlotSettings& s = settings_;
    s.fixedRadius = static_cast<std::int16_t>(controls.slider1);
    s.rollingRadius = static_cast<std::int16_t>(controls.slider2);
    s.penDistance = static_cast<std::int16_t>(controls.slider3);
    s.paramStep = numberFromText(controls.text4);
    s.scaleFactor = plotScale(numberFromText(controls.text5), numberFromText(controls.text6));
    s.drawStyle = controls.style;
    if (s.drawStyle == DrawStyle::Circles)
        s.circleRadius = numberFromText(controls.text7);
    s.curveColour = controls.picture1;

    // The start point is a dot in the curve colour in every style and mode; it also leaves the
    // pen where the first segment begins.
    const SurfacePoint start = pointAt(s, t, surface);
    surface.PSet(start.x, start.y, s.curveColour);

    bool lastPass = false;
    if (!controls.check1) {
        s.stepCount = numberFromText(controls.text8);
        lastPass = true;
    } else {
        s.stepCount = 1;
    }

    if (auto* image = dynamic_cast<ImageSurface*>(&surface))
        drawPasses(s, controls, clock_, t, lastPass, *image);
    else
        drawPasses(s, controls, clock_, t, lastPass, surface);
}

} // namespace vyuneta
