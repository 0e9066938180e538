// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

#include <cstdint>
#include <functional>

namespace vyuneta {

// One shape of a picture as a vector drawing, in pixels of the picture, origin top left, y
// downwards. Shapes of one pixel's pen lie on the pixel grid as the bitmap draws them; wider
// pens and circles keep their exact coordinates.
struct VectorShape {
    enum class Kind : unsigned char {
        Pixel,     // the pixel square at whole (x0, y0)
        PixelLine, // one pixel wide, between the centres of the whole pixels (x0, y0), (x1, y1)
        Disc,      // filled, centre (x0, y0), radius
        Segment,   // from (x0, y0) to (x1, y1), penWidth wide with round ends
        Ring,      // the circle line of centre (x0, y0) and radius, penWidth wide
    };
    Kind kind = Kind::Pixel;
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    float radius = 0;
    int penWidth = 1;
    Colour colour;
    // Which curve of a sheet drew it, from 0 (its last copy's, as its colour is).
    std::uint16_t curve = 0;
};

// A picture as its background and the shapes drawn over it, later shapes on top.
class VectorDrawing {
public:
    using ShapeSink = std::function<void(const VectorShape&)>;

    virtual ~VectorDrawing() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual Colour background() const = 0;
    // How many curves the sheet holds, each drawn over the ones before.
    virtual int curveCount() const { return 1; }
    // Hands every shape to the sink, in the order they are to be drawn; false when not all of
    // them could be had (the drawing is then incomplete).
    virtual bool forEachShape(const ShapeSink& sink) const = 0;
};

} // namespace vyuneta
