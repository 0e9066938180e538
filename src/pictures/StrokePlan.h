// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/VectorShape.h"
#include "pictures/StrokeTrails.h"
#include "pictures/TravelOrder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vyuneta {

// A part of a picture drawn in one colour, as the strokes a pen draws: line segments joined into
// the fewest continuous trails, dots and circles one stroke each, all in the order and the
// direction that keep the pen's travel short.
struct StrokeBatch {
    struct Stroke {
        // The kind and pen of the stroke; a dot's or a circle's own shape (for a trail, its
        // points are those of the batch from first to first + count - 1).
        VectorShape shape;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    Colour colour;
    int pen = 0;   // the number of its pen, from 1, when the colours are drawn with pens
    int curve = 0; // the curve of the sheet its shapes belong to, from 0
    std::vector<Stroke> strokes;
    std::vector<PlanPoint> points;
};

// Turns the shapes of a drawing, handed over in drawing order, into batches. Without pens the
// picture stays exactly as drawn: each stretch of shapes in one colour is one batch, in the
// drawing order, so that a later colour still lies over an earlier one; whatever the order
// inside a stretch, it sets the same pixels. With pens the colours are brought down to that
// many, each pen one batch holding all its strokes, the pens in the order of their last use.
// The pens a drawing is drawn with: none (every colour as drawn), the given colours, numbered
// in their order, or so many chosen among the drawing's colours that show on the background.
struct PenOptions {
    int pens = 0;
    std::vector<Colour> given;
    Colour background = white;
};

class StrokePlanner {
public:
    using BatchSink = std::function<void(const StrokeBatch&)>;

    // The pen starts from its home.
    StrokePlanner(PenOptions pens, PlanPoint home, BatchSink sink)
        : pens_(std::move(pens)), sink_(std::move(sink)), pen_(home) {}

    void add(const VectorShape& shape);
    // Hands on what is left.
    void finish();

private:
    // The next stretch's first point, where it is known.
    void plan(std::vector<VectorShape>& shapes, Colour colour, int pen,
              std::optional<PlanPoint> next = std::nullopt);
    void planSingle(const VectorShape& shape, std::optional<PlanPoint> next);
    void planGroup(const std::vector<VectorShape>& shapes, VectorShape::Kind kind, int width,
                   bool alone, std::optional<PlanPoint> next);
    void keepDrawingOrderIfShorter(const std::vector<VectorShape>& shapes, VectorShape::Kind kind,
                                   int width, std::optional<PlanPoint> next,
                                   OrderedStrokes& ordered) const;

    bool withPens() const { return pens_.pens > 0 || !pens_.given.empty(); }
    void planPens();

    PenOptions pens_;
    BatchSink sink_;
    std::vector<VectorShape> shapes_; // of the stretch so far, or all of them with pens
    PlanPoint pen_;                   // where the pen lifted last
    StrokeBatch batch_;               // kept for its room
};

// Where a shape's stroke begins, for the order of the strokes.
PlanPoint strokePoint(const VectorShape& shape);

} // namespace vyuneta
