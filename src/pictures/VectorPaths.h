// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Words.h"
#include "engine/VectorShape.h"
#include "pictures/PaperLayout.h"
#include "pictures/StrokePlan.h"
#include "pictures/StrokeTrails.h"
#include "pictures/TextOutput.h"

#include <QIODevice>
#include <QString>

#include <cstddef>
#include <limits>
#include <optional>

namespace vyuneta {

// What a vector file format makes of the strokes of a drawing. The walk calls it in a fixed
// nesting: pens (only when the colours are drawn with pens) hold groups, groups hold paths,
// paths hold the drawing calls. The strokes of one kind and pen width share a group; those of
// one colour in a group share a path.
class PathFormat {
public:
    using Kind = VectorShape::Kind;

    virtual ~PathFormat() = default;
    virtual void beginPen(int /*number*/, Colour /*colour*/) {}
    virtual void endPen() {}
    // A curve of a sheet of several (number from 1), inside its pen where there are pens.
    virtual void beginCurve(int /*number*/) {}
    virtual void endCurve() {}
    virtual void beginGroup(Kind kind, int penWidth) = 0;
    virtual void endGroup() = 0;
    virtual void beginPath(Kind kind, Colour colour) = 0;
    virtual void endPath(Kind kind) = 0;
    // Lines: one-pixel ones between whole pixel numbers (their centres), wider ones exact.
    virtual void moveTo(PlanPoint at) = 0;
    virtual void lineTo(PlanPoint at) = 0;
    // The pixel square at the whole point.
    virtual void pixel(PlanPoint at) = 0;
    // A whole circle, filled for a disc, its line for a ring.
    virtual void circle(PlanPoint centre, float radius) = 0;
    // Drawing calls one path holds at most; a longer path goes on in the next one.
    virtual std::size_t maxCallsInPath() const { return std::numeric_limits<std::size_t>::max(); }
};

// Walks the drawing's shapes, cut at the picture's edges (see ShapeClip), joined and ordered as
// strokes from the pen's home (see StrokePlanner), through the format; with pens, the colours
// are brought down to the pens. False when the drawing could not be had whole.
bool drawStrokes(const VectorDrawing& drawing, const PenOptions& pens, PlanPoint home,
                 PathFormat& format);

// The pens of the options for a drawing on the background.
PenOptions penOptions(const VectorOptions& options, Colour background);

// The drawing laid out on the page of the options; on paper fitted by its ink, a walk of the
// drawing finds that first (of the shapes as cut at the picture's edges).
PageFit layoutPage(const VectorDrawing& drawing, const VectorOptions& options);

// Where the pen waits before it draws: the page's top left corner.
inline PlanPoint homeOf(const PageFit& page) {
    return {static_cast<float>(page.homeX()), static_cast<float>(page.homeY())};
}

// Why a vector picture was not written when its drawing could not be had whole.
inline QString incompleteDrawing() {
    return Words::tr("не удалось прочитать запись рисунка из временного файла");
}

// Why a vector picture was not written when its bytes did not reach the device.
inline QString writeFailure(const QIODevice& device) {
    return Words::tr("ошибка записи: %1").arg(device.errorString());
}

// What went wrong in a picture whose text has all gone to out, if anything.
inline std::optional<QString> vectorPictureFailure(TextOutput& out, const QIODevice& device,
                                                   bool whole) {
    if (!out.finish())
        return writeFailure(device);
    if (!whole)
        return incompleteDrawing();
    return std::nullopt;
}

} // namespace vyuneta
