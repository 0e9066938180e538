// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/VectorPaths.h"

#include "pictures/ShapeClip.h"
#include "pictures/StrokePlan.h"

#include <algorithm>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

// Opens and closes the pens, groups and paths of the format as the strokes come.
class PathWalk {
public:
    // With a sheet, each curve's strokes in a group of their own.
    PathWalk(PathFormat& format, bool sheet) : format_(format), sheet_(sheet) {}

    // Fits one batch into the format's nesting: pen, curve, group, path, then the drawing calls.
    // An element is closed only when a value it was opened for changes, so batches alike in these
    // values go on in the same open path. Closing an outer level closes all inside it first.
    void add(const StrokeBatch& batch) {
        // Pen 0 means that the batch names no pen; a pen already open then stays open.
        if (batch.pen != 0 && batch.pen != pen_) {
            closeCurve();
            if (pen_ != 0)
                format_.endPen();
            format_.beginPen(batch.pen, batch.colour);
            pen_ = batch.pen;
        }
        // The flag is tested besides the number because curve_ keeps its last value after a curve
        // is closed, as happens at a pen change.
        if (sheet_ && (!inCurve_ || batch.curve != curve_)) {
            closeCurve();
            format_.beginCurve(batch.curve + 1);
            inCurve_ = true;
            curve_ = batch.curve;
        }
        for (const StrokeBatch::Stroke& stroke : batch.strokes) {
            const VectorShape& s = stroke.shape;
            if (!grouped_ || s.kind != kind_ || s.penWidth != penWidth_) {
                // Must come before kind_ is overwritten: the path being closed gets its endPath
                // with the kind it was begun with.
                closeGroup();
                format_.beginGroup(s.kind, s.penWidth);
                grouped_ = true;
                kind_ = s.kind;
                penWidth_ = s.penWidth;
            }
            if (!open_ || !(batch.colour == colour_))
                openPath(batch.colour);
            switch (s.kind) {
            case Kind::PixelLine:
            case Kind::Segment:
                for (std::uint32_t k = 0; k < stroke.count; ++k) {
                    const PlanPoint at = batch.points[stroke.first + k];
                    if (k == 0) {
                        // A path that cannot take the whole stroke ends before it.
                        if (calls_ > 0 && calls_ + stroke.count > format_.maxCallsInPath())
                            openPath(colour_);
                        format_.moveTo(at);
                    } else {
                        // With a limit of 100, a stroke of 250 points gives paths of points 0 to
                        // 99, 99 to 198 and 198 to 249. The repeated point is a call too and is
                        // counted.
                        if (calls_ >= format_.maxCallsInPath()) {
                            // A new path goes on from where the last one stopped.
                            openPath(colour_);
                            format_.moveTo(batch.points[stroke.first + k - 1]);
                            ++calls_;
                        }
                        format_.lineTo(at);
                    }
                    ++calls_;
                }
                break;
            case Kind::Pixel:
                full();
                format_.pixel({s.x0, s.y0});
                ++calls_;
                break;
            case Kind::Disc:
            case Kind::Ring:
                full();
                format_.circle({s.x0, s.y0}, s.radius);
                ++calls_;
                break;
            }
        }
    }

    // Closes whatever is still open, innermost first. Called once after the last batch, it leaves
    // the output properly nested even if there were no strokes at all.
    void finish() {
        closeCurve();
        if (pen_ != 0)
            format_.endPen();
        pen_ = 0;
    }

private:
    void full() {
        if (calls_ >= format_.maxCallsInPath())
            openPath(colour_);
    }
    // Takes the kind from kind_, so add() sets that before it opens a path. The count starts
    // afresh with each path.
    void openPath(Colour colour) {
        closePath();
        format_.beginPath(kind_, colour);
        open_ = true;
        colour_ = colour;
        calls_ = 0;
    }
    void closePath() {
        if (open_)
            format_.endPath(kind_);
        open_ = false;
    }
    void closeGroup() {
        closePath();
        if (grouped_)
            format_.endGroup();
        grouped_ = false;
    }
    void closeCurve() {
        closeGroup();
        if (inCurve_)
            format_.endCurve();
        inCurve_ = false;
    }

    PathFormat& format_;
    bool sheet_ = false;
    bool inCurve_ = false;
    int curve_ = 0;
    int pen_ = 0;
    // While this is false, kind_ and penWidth_ are leftovers and are not compared.
    bool grouped_ = false;
    bool open_ = false;
    Kind kind_ = Kind::Pixel;
    int penWidth_ = 1;
    Colour colour_;
    std::size_t calls_ = 0;
};

} // namespace

bool drawStrokes(const VectorDrawing& drawing, const PenOptions& pens, PlanPoint home,
                 PathFormat& format) {
    // The stages are declared last one first, as each lambda holds a reference to the stage its
    // shapes or batches go to next.
    PathWalk walk(format, drawing.curveCount() > 1);
    StrokePlanner planner(pens, home, [&walk](const StrokeBatch& batch) { walk.add(batch); });
    const ShapeClip clip(drawing.width(), drawing.height(),
                         [&planner](const VectorShape& shape) { planner.add(shape); });
    const bool whole = drawing.forEachShape([&clip](const VectorShape& shape) { clip.add(shape); });
    // The planner is finished before the walk: a batch it hands over here must still find the walk
    // ready to take it.
    planner.finish();
    walk.finish();
    return whole;
}

PenOptions penOptions(const VectorOptions& options, Colour background) {
    return {options.pens, options.penColours, background};
}

PageFit layoutPage(const VectorDrawing& drawing, const VectorOptions& options) {
    std::optional<PixelBox> ink;
    if (options.paper && options.fit == PaperFit::Drawing) {
        const ShapeClip clip(drawing.width(), drawing.height(), [&ink](const VectorShape& shape) {
            const PixelBox e = extentOf(shape);
            // The first shape's box is taken as it is; starting from a zero box would pull the top
            // left corner into the ink.
            if (!ink) {
                ink = e;
                return;
            }
            ink->left = std::min(ink->left, e.left);
            ink->top = std::min(ink->top, e.top);
            ink->right = std::max(ink->right, e.right);
            ink->bottom = std::max(ink->bottom, e.bottom);
        });
        drawing.forEachShape([&clip](const VectorShape& shape) { clip.add(shape); });
    }
    return fitOnPage(drawing.width(), drawing.height(), options, ink);
}

} // namespace vyuneta
