#pragma once

#include "curve/PlotSettings.h"

namespace vyuneta {

class Clock;
class DrawingSurface;

// The plot routine of the main window: clears the surface and draws the whole curve of the
// controls' current values from t = 0, untimed or, with the timed box ticked, until the given
// number of seconds has passed.
class PlotRoutine {
public:
    explicit PlotRoutine(const Clock& clock) : clock_(clock) {}

    void ris(const PlotControls& controls, DrawingSurface& surface);

    // The settings the last plot read.
    const PlotSettings& settings() const { return settings_; }

    // How often a timed plot lets the surface show its progress.
    static constexpr double progressInterval = 0.02;

private:
    const Clock& clock_;
    PlotSettings settings_;
};

} // namespace vyuneta
