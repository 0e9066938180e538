// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ReleasableRecording.h"

#include "engine/PlotRecording.h"

namespace vyuneta {

ReleasableRecording::ReleasableRecording(const PlotRecording& recording)
    : recording_(recording), width_(recording.width()), height_(recording.height()),
      background_(recording.background()), curveCount_(recording.curveCount()) {}

bool ReleasableRecording::forEachShape(const ShapeSink& sink) const {
    {
        // The stop is set under the lock: a thread that has not seen it by now is counted
        // before letGo() looks.
        const std::lock_guard lock(mutex_);
        if (stop_)
            return false;
        ++readers_;
    }
    const bool whole = recording_.forEachShape(sink, stop_);
    {
        const std::lock_guard lock(mutex_);
        --readers_;
    }
    readerLeft_.notify_all();
    return whole && !stop_;
}

void ReleasableRecording::stop() {
    const std::lock_guard lock(mutex_);
    stop_ = true;
}

void ReleasableRecording::letGo() {
    std::unique_lock lock(mutex_);
    stop_ = true;
    readerLeft_.wait(lock, [this] { return readers_ == 0; });
}

} // namespace vyuneta
