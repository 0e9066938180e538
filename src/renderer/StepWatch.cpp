// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/StepWatch.h"

#include "curve/StepRun.h"

#include <algorithm>

namespace vyuneta {

void StepWatch::newCurve() {
    target_.newCurve();
}

void StepWatch::Cls() {
    target_.Cls();
    startDrawn_ = false;
    done_ = 0;
    next_ = firstMark_;
}

void StepWatch::PSet(float x, float y, Colour colour) {
    target_.PSet(x, y, colour);
    stepDrawn();
}

void StepWatch::Line(float x, float y, Colour colour) {
    target_.Line(x, y, colour);
    stepDrawn();
}

void StepWatch::Circle(float x, float y, float radius, Colour colour) {
    target_.Circle(x, y, radius, colour);
    stepDrawn();
}

float StepWatch::ScaleWidth() const {
    return target_.ScaleWidth();
}

float StepWatch::ScaleHeight() const {
    return target_.ScaleHeight();
}

void StepWatch::showProgress() {
    target_.showProgress();
}

bool StepWatch::drawSteps(StepRun& run) {
    std::int64_t left = run.count;
    bool first = true;
    while (left > 0) {
        StepRun part = run;
        part.count = std::min(left, next_ - done_);
        part.opensPlot = run.opensPlot && first;
        part.closesPlot = run.closesPlot && part.count == left;
        // A surface takes all runs of a plot or none, so only the first can be declined.
        if (!target_.drawSteps(part))
            return false;
        first = false;
        run.t = part.t;
        run.drawColour = part.drawColour;
        left -= part.count;
        done_ += part.count;
        passMarks();
    }
    return true;
}

void StepWatch::stepDrawn() {
    // The first dot after clearing is the start point, not a step.
    if (startDrawn_)
        ++done_;
    startDrawn_ = true;
    passMarks();
}

void StepWatch::passMarks() {
    while (reached_ && done_ == next_)
        next_ = reached_(done_);
}

} // namespace vyuneta
