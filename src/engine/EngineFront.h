// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace vyuneta {

class PlotEngine;
class PlotRecord;
class RasterPicture;
struct StepRun;

// What a surface hands the plot engine: a run of steps drawn on the picture on all cores, with
// the pixels of drawing them one by one, and noted in the record of the plots.
class EngineFront {
public:
    EngineFront();
    ~EngineFront();
    EngineFront(const EngineFront&) = delete;
    EngineFront& operator=(const EngineFront&) = delete;

    // Draws the run and moves it on past its steps; false, having drawn nothing, while off.
    bool draw(StepRun& run, RasterPicture& picture, PlotRecord& record);

    // Off: plots draw their steps one by one through the surface (same picture).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Threads of the plot engine; 0 (the default) for one per core the program may use.
    void setThreadCount(int threads);
    // Off: the engine computes with the scalar functions alone (same picture).
    void setVectorArithmetic(bool enabled);
    // Off: the engine draws every shape, also those drawn before (same picture).
    void setShapeCache(bool enabled);

private:
    std::unique_ptr<PlotEngine> engine_;
    bool enabled_ = true;
};

} // namespace vyuneta
