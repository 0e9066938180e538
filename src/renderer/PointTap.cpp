// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/PointTap.h"

namespace vyuneta {

// Forwards each call to the wrapped surface, and for dots, segments and circles first gives their
// x and y to the sink, so the sink runs before the target draws. The sink must not be empty, since
// calling an empty std::function throws.
void PointTap::newCurve() {
    target_.newCurve();
}

void PointTap::Cls() {
    target_.Cls();
}

void PointTap::PSet(float x, float y, Colour colour) {
    sink_({x, y});
    target_.PSet(x, y, colour);
}

void PointTap::Line(float x, float y, Colour colour) {
    sink_({x, y});
    target_.Line(x, y, colour);
}

void PointTap::Circle(float x, float y, float radius, Colour colour) {
    sink_({x, y});
    target_.Circle(x, y, radius, colour);
}

float PointTap::ScaleWidth() const {
    return target_.ScaleWidth();
}
float PointTap::ScaleHeight() const {
    return target_.ScaleHeight();
}
void PointTap::showProgress() {
    target_.showProgress();
}

} // namespace vyuneta
