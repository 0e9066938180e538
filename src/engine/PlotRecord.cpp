// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/PlotRecord.h"

namespace vyuneta {

// Creates, restarts and hands over the recording, with complete_ holding it back until a clear has
// begun it.
void PlotRecord::setOn(bool on) {
    // Switching on again must not discard what is already recorded.
    if (on == this->on())
        return;
    recording_ = on ? std::make_unique<PlotRecording>() : nullptr;
    complete_ = false;
}

void PlotRecord::clear(int width, int height, Colour background) {
    if (!recording_)
        return;
    recording_->clear(width, height, background);
    complete_ = true;
}

const PlotRecording* PlotRecord::recording() const {
    return complete_ ? recording_.get() : nullptr;
}

std::unique_ptr<PlotRecording> PlotRecord::take() {
    std::unique_ptr<PlotRecording> taken = complete_ ? std::move(recording_) : nullptr;
    // Drops a record no clear has begun; after the move it is already null.
    recording_.reset();
    complete_ = false;
    return taken;
}

} // namespace vyuneta
