// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

namespace vyuneta {

struct StepRun;

// What the plot routine needs of the surface it draws on: pixels, origin top left, y downwards.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Shows only the background colour.
    virtual void Cls() = 0;
    // What is drawn from here on is the next curve of the same sheet, over the ones before: a
    // plot that does not clear the picture first.
    virtual void newCurve() {}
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

    // Draws all the steps of run at once and moves run on past them, or returns false, having
    // drawn nothing, and the plot draws the steps one by one. The pixels must be those of the
    // steps drawn one after another.
    virtual bool drawSteps(StepRun& /*run*/) { return false; }
};

} // namespace vyuneta
