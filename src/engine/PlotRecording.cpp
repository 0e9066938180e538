#include "engine/PlotRecording.h"

#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"
#include "engine/DistinctShapes.h"
#include "engine/VectorOutline.h"

#include <algorithm>

namespace vyuneta {

namespace {

bool sameSettings(const PlotSettings& a, const PlotSettings& b) {
    return a.fixedRadius == b.fixedRadius && a.rollingRadius == b.rollingRadius &&
           a.penDistance == b.penDistance && a.paramStep == b.paramStep &&
           a.scaleFactor == b.scaleFactor && a.drawStyle == b.drawStyle &&
           a.circleRadius == b.circleRadius && a.curveColour == b.curveColour;
}

std::uint16_t storedPen(int penWidth) {
    return static_cast<std::uint16_t>(std::clamp(penWidth, 1, 0xffff));
}

} // namespace

void PlotRecording::clear(int width, int height, Colour background) {
    width_ = width;
    height_ = height;
    background_ = background;
    calls_.clear();
    runs_.clear();
    anyColour_ = false;
    manyColours_ = false;
}

void PlotRecording::noteColour(Colour colour) {
    if (!anyColour_) {
        anyColour_ = true;
        firstColour_ = colour;
    } else if (colour != firstColour_) {
        manyColours_ = true;
    }
}

void PlotRecording::dot(float x, float y, int penWidth, Colour colour) {
    noteColour(colour);
    calls_.push_back({x, y, 0, 0, colour, storedPen(penWidth), CallKind::Dot});
}

void PlotRecording::line(float fromX, float fromY, float x, float y, int penWidth, Colour colour) {
    noteColour(colour);
    calls_.push_back({fromX, fromY, x, y, colour, storedPen(penWidth), CallKind::Line});
}

void PlotRecording::circle(float x, float y, float radius, int penWidth, Colour colour) {
    noteColour(colour);
    calls_.push_back({x, y, radius, 0, colour, storedPen(penWidth), CallKind::Circle});
}

void PlotRecording::steps(const Steps& steps) {
    const StepRun& run = steps.run;
    if (run.count <= 0)
        return;
    noteColour(run.drawColour);
    if (run.colourMode == ColourMode::Variations)
        manyColours_ = true;
    // The passes of a timed plot come as runs one after another: they are kept as one.
    if (!runs_.empty() && runs_.back().callsBefore == calls_.size()) {
        Steps& last = runs_.back().steps;
        if (last.endT == run.t && last.endColour == run.drawColour && last.endPenX == steps.penX &&
            last.endPenY == steps.penY && last.scaleWidth == steps.scaleWidth &&
            last.scaleHeight == steps.scaleHeight && last.penWidth == steps.penWidth &&
            last.run.colourMode == run.colourMode && last.run.bars == run.bars &&
            sameSettings(last.run.settings, run.settings)) {
            last.run.count += run.count;
            last.endT = steps.endT;
            last.endColour = steps.endColour;
            last.endPenX = steps.endPenX;
            last.endPenY = steps.endPenY;
            return;
        }
    }
    runs_.push_back({steps, calls_.size()});
}

void PlotRecording::replay(const Call& call, const ShapeSink& sink) const {
    std::optional<VectorShape> shape;
    switch (call.kind) {
    case CallKind::Dot:
        shape = dotOutline(call.a, call.b, call.penWidth, call.colour, width_, height_);
        break;
    case CallKind::Line:
        shape = lineOutline(call.a, call.b, call.c, call.d, call.penWidth, call.colour, width_,
                            height_);
        break;
    case CallKind::Circle:
        shape = circleOutline(call.a, call.b, call.c, call.penWidth, call.colour, width_, height_);
        break;
    }
    if (shape)
        sink(*shape);
}

// The steps as the plot routine draws them one by one.
void PlotRecording::replay(const Steps& steps, const ShapeSink& sink) const {
    const StepRun& run = steps.run;
    const PlotSettings& s = run.settings;
    const bool variations = run.colourMode == ColourMode::Variations;
    const float circleRadius = static_cast<float>(s.circleRadius);
    double t = run.t;
    Colour colour = run.drawColour;
    float penX = steps.penX, penY = steps.penY;
    for (std::int64_t k = 0; k < run.count; ++k) {
        t += s.paramStep;
        if (variations) {
            colour = variationColour(channelLevel(t, run.bars[0]), channelLevel(t, run.bars[1]),
                                     channelLevel(t, run.bars[2]));
        }
        const CurveOffset offset = curveOffset(s.fixedRadius, s.rollingRadius, s.penDistance, t);
        const SurfacePoint p =
            surfacePoint(offset, s.scaleFactor, steps.scaleWidth, steps.scaleHeight);
        std::optional<VectorShape> shape;
        switch (s.drawStyle) {
        case DrawStyle::Lines:
            shape = lineOutline(penX, penY, p.x, p.y, steps.penWidth, colour, width_, height_);
            penX = p.x;
            penY = p.y;
            break;
        case DrawStyle::Points:
            shape = dotOutline(p.x, p.y, steps.penWidth, colour, width_, height_);
            break;
        case DrawStyle::Circles:
            shape = circleOutline(p.x, p.y, circleRadius, steps.penWidth, colour, width_, height_);
            break;
        }
        if (shape)
            sink(*shape);
    }
}

bool PlotRecording::forEachDrawnShape(const ShapeSink& sink) const {
    auto run = runs_.begin();
    const bool whole = calls_.forEach([&](std::size_t index, const Call& call) {
        for (; run != runs_.end() && run->callsBefore <= index; ++run)
            replay(run->steps, sink);
        replay(call, sink);
    });
    for (; run != runs_.end(); ++run)
        replay(run->steps, sink);
    return whole;
}

bool PlotRecording::forEachShape(const ShapeSink& sink) const {
    return forEachDistinctShape([this](const ShapeSink& s) { return forEachDrawnShape(s); },
                                manyColours_, sink);
}

} // namespace vyuneta
