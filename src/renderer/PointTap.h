// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/CurveGeometry.h"
#include "curve/DrawingSurface.h"

#include <functional>

namespace vyuneta {

// A surface that hands the point of every dot, segment end and circle centre to a sink, in the
// order drawn, and passes the drawing on to the surface it wraps.
class PointTap final : public DrawingSurface {
public:
    using Sink = std::function<void(SurfacePoint)>;

    PointTap(DrawingSurface& target, Sink sink) : target_(target), sink_(std::move(sink)) {}

    void Cls() override;
    void newCurve() override;
    void PSet(float x, float y, Colour colour) override;
    void Line(float x, float y, Colour colour) override;
    void Circle(float x, float y, float radius, Colour colour) override;
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    void showProgress() override;

private:
    DrawingSurface& target_;
    Sink sink_;
};

} // namespace vyuneta
