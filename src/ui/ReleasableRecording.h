// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/VectorShape.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vyuneta {

class PlotRecording;

// The record of the plots as a drawing that a picture thread makes shapes of while the window
// goes on, and that the window can take back at any moment: a new plot clears the record, the
// window's close destroys it. Its size, background and curves are taken at construction, on
// the window's thread; only forEachShape reads the record itself.
class ReleasableRecording final : public VectorDrawing {
public:
    explicit ReleasableRecording(const PlotRecording& recording);

    int width() const override { return width_; }
    int height() const override { return height_; }
    Colour background() const override { return background_; }
    int curveCount() const override { return curveCount_; }
    // False once stopped: the shapes made so far are not all of them.
    bool forEachShape(const ShapeSink& sink) const override;

    // Shapes being made give up, and no more are made; returns at once.
    void stop();
    bool stopped() const { return stop_.load(); }
    // Whether a thread makes shapes of the record now.
    bool reading() const {
        const std::lock_guard lock(mutex_);
        return readers_ > 0;
    }
    // Stops, and returns once no thread reads the record any more, which takes the moment a
    // thread needs to see the stop; from then on the record may change or go.
    void letGo();

private:
    const PlotRecording& recording_;
    const int width_;
    const int height_;
    const Colour background_;
    const int curveCount_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable readerLeft_;
    mutable int readers_ = 0; // threads in forEachShape
};

} // namespace vyuneta
