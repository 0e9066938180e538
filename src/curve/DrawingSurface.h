#pragma once

#include "curve/Colour.h"

namespace vyuneta {

// What the plot routine needs of the surface it draws on: pixels, origin top left, y downwards.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Shows only the background colour.
    virtual void Cls() = 0;
    // A dot of the pen width at (x, y); the pen position becomes (x, y).
    virtual void PSet(float x, float y, Colour colour) = 0;
    // A segment of the pen width from the pen position to (x, y); the pen moves to (x, y).
    virtual void Line(float x, float y, Colour colour) = 0;
    // The outline of a whole circle, drawn with the pen width.
    virtual void Circle(float x, float y, float radius, Colour colour) = 0;

    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;

    // Called now and then while a timed plot runs, so that a surface drawing straight to the
    // window can make what has been drawn so far visible.
    virtual void showProgress() {}
};

} // namespace vyuneta
