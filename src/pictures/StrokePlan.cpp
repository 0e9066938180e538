// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/StrokePlan.h"

#include "pictures/PenColours.h"
#include "pictures/TravelOrder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vyuneta {

namespace {

using Kind = VectorShape::Kind;

double distance(PlanPoint a, PlanPoint b) {
    return std::hypot(double{a.x} - b.x, double{a.y} - b.y);
}

bool isLine(Kind kind) {
    return kind == Kind::PixelLine || kind == Kind::Segment;
}

// The lines of the group as drawn, one stroke for each stretch where a segment begins at the end
// of the one before.
Trails drawingOrder(const std::vector<VectorShape>& shapes, Kind kind, int width) {
    Trails t;
    const VectorShape* last = nullptr;
    for (const VectorShape& s : shapes) {
        if (s.kind != kind || s.penWidth != width)
            continue;
        if (!last || last->x1 != s.x0 || last->y1 != s.y0) {
            t.strokes.push_back({static_cast<std::uint32_t>(t.points.size()), 1});
            t.points.push_back({s.x0, s.y0});
        }
        t.points.push_back({s.x1, s.y1});
        ++t.strokes.back().count;
        last = &s;
    }
    return t;
}

} // namespace

// A stretch of a varying plot is most often a piece of the curve that the drawing order already
// draws in as few strokes, and the next stretch goes on from where it ends: that order is kept
// unless the plan's is shorter with the way on to the next stretch counted in.
void StrokePlanner::keepDrawingOrderIfShorter(const std::vector<VectorShape>& shapes, Kind kind,
                                              int width, std::optional<PlanPoint> next,
                                              OrderedStrokes& ordered) const {
    Trails drawn = drawingOrder(shapes, kind, width);
    if (drawn.strokes.size() != ordered.strokes.strokes.size())
        return;
    const auto way = [&](const Trails& t) {
        double length = travelLength(t, pen_);
        if (next && !t.strokes.empty()) {
            const PlanPoint end = t.points[t.strokes.back().first + t.strokes.back().count - 1];
            length += distance(end, *next);
        }
        return length;
    };
    if (way(drawn) <= way(ordered.strokes))
        ordered.strokes = std::move(drawn);
}

PlanPoint strokePoint(const VectorShape& shape) {
    return {shape.x0, shape.y0};
}

void StrokePlanner::add(const VectorShape& shape) {
    // A stretch ends where the colour or the sheet's curve changes.
    if (!withPens() && !shapes_.empty() &&
        (!(shapes_.back().colour == shape.colour) || shapes_.back().curve != shape.curve))
        plan(shapes_, shapes_.back().colour, 0, strokePoint(shape));
    shapes_.push_back(shape);
}

void StrokePlanner::finish() {
    if (withPens())
        planPens();
    else if (!shapes_.empty())
        plan(shapes_, shapes_.back().colour, 0);
}

// Each colour to its pen; a pen's place among the pens is its last use. Given pens keep their
// numbers, chosen ones are numbered in that order.
void StrokePlanner::planPens() {
    std::unordered_map<std::uint32_t, std::uint32_t> indexOf;
    std::vector<UsedColour> used;
    std::vector<std::uint32_t> colourOf(shapes_.size());
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const auto [it, added] =
            indexOf.try_emplace(shapes_[i].colour.value, static_cast<std::uint32_t>(used.size()));
        if (added)
            used.push_back({shapes_[i].colour, 0});
        ++used[it->second].weight;
        colourOf[i] = it->second;
    }
    const PenChoice choice = pens_.given.empty() ? choosePens(used, pens_.pens, pens_.background)
                                                 : givenPens(used, pens_.given);
    std::vector<std::size_t> lastUse(choice.pens.size(), 0);
    std::vector<std::vector<VectorShape>> byPen(choice.pens.size());
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const std::uint32_t pen = choice.penOf[colourOf[i]];
        lastUse[pen] = i;
        byPen[pen].push_back(shapes_[i]);
    }
    shapes_.clear();
    shapes_.shrink_to_fit();
    std::vector<std::uint32_t> order;
    for (std::uint32_t p = 0; p < byPen.size(); ++p)
        if (!byPen[p].empty())
            order.push_back(p);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return lastUse[a] < lastUse[b]; });
    int number = 0;
    for (const std::uint32_t p : order) {
        for (VectorShape& s : byPen[p])
            s.colour = choice.pens[p];
        ++number;
        const int pen = pens_.given.empty() ? number : static_cast<int>(p) + 1;
        // A pen's strokes of each curve of a sheet in a batch of their own, the curves in order.
        std::stable_sort(
            byPen[p].begin(), byPen[p].end(),
            [](const VectorShape& a, const VectorShape& b) { return a.curve < b.curve; });
        std::vector<VectorShape> ofCurve;
        for (std::size_t i = 0; i < byPen[p].size(); ++i) {
            ofCurve.push_back(byPen[p][i]);
            if (i + 1 == byPen[p].size() || byPen[p][i + 1].curve != byPen[p][i].curve)
                plan(ofCurve, choice.pens[p], pen);
        }
        byPen[p] = {};
    }
}

// Most stretches of a varying plot are one shape: nothing to join or order.
void StrokePlanner::planSingle(const VectorShape& s, std::optional<PlanPoint> next) {
    if (isLine(s.kind)) {
        // Drawn the way that, with the way on to the next stretch, is shorter.
        PlanPoint from{s.x0, s.y0}, to{s.x1, s.y1};
        const auto way = [&](PlanPoint a, PlanPoint b) {
            return distance(pen_, a) + (next ? distance(b, *next) : 0.0);
        };
        if (way(to, from) < way(from, to))
            std::swap(from, to);
        batch_.points = {from, to};
        batch_.strokes.push_back({s, 0, 2});
        pen_ = to;
    } else {
        batch_.points = {strokePoint(s)};
        batch_.strokes.push_back({s, 0, 1});
        pen_ = strokePoint(s);
    }
}

// The shapes of one kind and pen width, joined and ordered, onto the batch.
void StrokePlanner::planGroup(const std::vector<VectorShape>& shapes, Kind kind, int width,
                              bool alone, std::optional<PlanPoint> next) {
    const auto ofGroup = [kind, width](const VectorShape& s) {
        return s.kind == kind && s.penWidth == width;
    };
    Trails strokes;
    std::vector<VectorShape> singles;
    if (isLine(kind)) {
        std::vector<PlanSegment> segments;
        for (const VectorShape& s : shapes)
            if (ofGroup(s))
                segments.push_back({{s.x0, s.y0}, {s.x1, s.y1}});
        strokes = joinTrails(segments);
    } else {
        for (const VectorShape& s : shapes)
            if (ofGroup(s)) {
                strokes.strokes.push_back({static_cast<std::uint32_t>(strokes.points.size()), 1});
                strokes.points.push_back(strokePoint(s));
                singles.push_back(s);
            }
    }
    OrderedStrokes ordered = orderForTravel(strokes, pen_);
    if (batch_.pen == 0 && isLine(kind) && alone)
        keepDrawingOrderIfShorter(shapes, kind, width, next, ordered);
    const auto offset = static_cast<std::uint32_t>(batch_.points.size());
    batch_.points.insert(batch_.points.end(), ordered.strokes.points.begin(),
                         ordered.strokes.points.end());
    for (std::size_t k = 0; k < ordered.strokes.strokes.size(); ++k) {
        const Trails::Span& span = ordered.strokes.strokes[k];
        VectorShape shape;
        if (isLine(kind)) {
            shape.kind = kind;
            shape.penWidth = width;
            shape.colour = batch_.colour;
        } else {
            shape = singles[ordered.source[k]];
        }
        batch_.strokes.push_back({shape, offset + span.first, span.count});
        pen_ = ordered.strokes.points[span.first + span.count - 1];
    }
}

void StrokePlanner::plan(std::vector<VectorShape>& shapes, Colour colour, int pen,
                         std::optional<PlanPoint> next) {
    batch_.colour = colour;
    batch_.pen = pen;
    batch_.curve = shapes.empty() ? 0 : shapes.front().curve;
    batch_.strokes.clear();
    batch_.points.clear();
    if (shapes.size() == 1) {
        planSingle(shapes.front(), next);
    } else {
        // The shapes of one kind and pen width go together, the groups in the order they first
        // appear.
        std::vector<std::pair<Kind, int>> groups;
        for (const VectorShape& s : shapes)
            if (std::find(groups.begin(), groups.end(), std::pair{s.kind, s.penWidth}) ==
                groups.end())
                groups.emplace_back(s.kind, s.penWidth);
        for (const auto& [kind, width] : groups)
            planGroup(shapes, kind, width, groups.size() == 1, next);
    }
    shapes.clear();
    sink_(batch_);
}

} // namespace vyuneta
