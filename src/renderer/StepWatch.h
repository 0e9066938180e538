// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/DrawingSurface.h"

#include <cstdint>
#include <functional>

namespace vyuneta {

// A surface that passes the drawing on to the one it wraps and stops at marks: when the number
// of steps drawn after the start point reaches a mark, it calls `reached` with that number,
// which returns the next mark, always a larger one. Runs of steps are handed on in parts that
// end at the marks, so the wrapped surface still draws them at its own speed.
class StepWatch final : public DrawingSurface {
public:
    using Reached = std::function<std::int64_t(std::int64_t stepsDone)>;

    StepWatch(DrawingSurface& target, std::int64_t firstMark, Reached reached)
        : target_(target), firstMark_(firstMark), next_(firstMark), reached_(std::move(reached)) {}

    void Cls() override;
    void newCurve() override;
    void PSet(float x, float y, Colour colour) override;
    void Line(float x, float y, Colour colour) override;
    void Circle(float x, float y, float radius, Colour colour) override;
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    void showProgress() override;
    bool drawSteps(StepRun& run) override;

private:
    void stepDrawn();
    void passMarks();

    DrawingSurface& target_;
    std::int64_t firstMark_;
    std::int64_t next_;
    Reached reached_;
    bool startDrawn_ = false;
    std::int64_t done_ = 0;
};

} // namespace vyuneta
