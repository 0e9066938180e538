// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/VectorShape.h"
#include "pictures/PaperLayout.h"

#include <functional>

namespace vyuneta {

// Cuts shapes at the edges of a picture of width × height pixels, so that no coordinate a file
// writes of them lies outside it: a line keeps its part inside, a pixel or a circle wholly
// inside stays as it is, one wholly outside goes. A circle across an edge becomes the pieces
// of its line inside, as segments of its pen (a disc: its rings a pixel apart, as a plotter
// fills it). What a reader draws within the picture stays the same.
class ShapeClip {
public:
    using Sink = std::function<void(const VectorShape&)>;

    ShapeClip(int width, int height, Sink sink)
        : width_(width), height_(height), sink_(std::move(sink)) {}

    void add(const VectorShape& shape) const;

private:
    void line(VectorShape shape, const PixelBox& box) const;
    void circleAcross(const VectorShape& shape) const;

    double width_;
    double height_;
    Sink sink_;
};

// Where the coordinates of a shape reach as a file writes them, in pixels: a one-pixel line at
// its pixels' centres, a pixel its square, a circle its centre and radius.
PixelBox extentOf(const VectorShape& shape);

} // namespace vyuneta
