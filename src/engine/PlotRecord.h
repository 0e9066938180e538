// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"
#include "engine/PlotRecording.h"

#include <memory>

namespace vyuneta {

// The record of the plots drawn on a picture since it was last cleared, from which the picture
// is written as a vector drawing. Off, it holds nothing and costs nothing; switched on, it is
// complete from the next clear on.
class PlotRecord {
public:
    void setOn(bool on);
    bool on() const { return recording_ != nullptr; }

    // A new picture of the size in the background colour: the record begins again, complete.
    void clear(int width, int height, Colour background);

    void dot(float x, float y, int penWidth, Colour colour) {
        recording_->dot(x, y, penWidth, colour);
    }
    void line(float fromX, float fromY, float x, float y, int penWidth, Colour colour) {
        recording_->line(fromX, fromY, x, y, penWidth, colour);
    }
    void circle(float x, float y, float radius, int penWidth, Colour colour) {
        recording_->circle(x, y, radius, penWidth, colour);
    }
    void steps(const PlotRecording::Steps& steps) { recording_->steps(steps); }
    // The drawing from here on belongs to the next curve of a sheet.
    void newCurve() {
        if (recording_)
            recording_->newCurve();
    }

    // The record of everything drawn since the last clear; null while it is off or has not yet
    // met a clear, when the picture may hold drawing that it lacks.
    const PlotRecording* recording() const;
    // Hands the record over, as recording() would show it, and goes on without recording.
    std::unique_ptr<PlotRecording> take();

private:
    std::unique_ptr<PlotRecording> recording_;
    bool complete_ = false; // begun at a clear
};

} // namespace vyuneta
