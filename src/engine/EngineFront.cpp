// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineFront.h"

#include "curve/StepRun.h"
#include "engine/PlotEngine.h"
#include "engine/PlotRecord.h"
#include "engine/RasterPicture.h"

#include <algorithm>

namespace vyuneta {

// Carries a surface's run of steps to the plot engine it owns and the outcome back. The canvas
// brings the picture's pen in and takes the moved pen out, while the run itself is advanced in
// place. Each setter copies the engine's options and changes one, so the others keep their values.
EngineFront::EngineFront() : engine_(std::make_unique<PlotEngine>()) {}

// Defined here, where PlotEngine is complete, as unique_ptr needs to delete it.
EngineFront::~EngineFront() = default;

void EngineFront::setThreadCount(int threads) {
    PlotEngine::Options options = engine_->options();
    // A negative count becomes 0, so -2 also means one thread per core.
    options.threads = std::max(threads, 0);
    engine_->setOptions(options);
}

void EngineFront::setVectorArithmetic(bool enabled) {
    PlotEngine::Options options = engine_->options();
    options.vectorArithmetic = enabled;
    engine_->setOptions(options);
}

void EngineFront::setShapeCache(bool enabled) {
    PlotEngine::Options options = engine_->options();
    options.shapeCache = enabled;
    engine_->setOptions(options);
}

bool EngineFront::draw(StepRun& run, RasterPicture& picture, PlotRecord& record) {
    if (!enabled_)
        return false;
    EngineCanvas canvas = picture.engineCanvas(run.drawColour);
    PlotRecording::Steps recorded;
    if (record.on()) {
        // Copied before drawing, which overwrites the run's t and the canvas's pen; afterwards the
        // start would be lost.
        recorded.run = run;
        recorded.penX = canvas.penX;
        recorded.penY = canvas.penY;
        recorded.scaleWidth = canvas.scaleWidth;
        recorded.scaleHeight = canvas.scaleHeight;
        recorded.penWidth = canvas.penWidth;
    }
    engine_->draw(run, canvas, picture.epoch(), {});
    if (record.on()) {
        recorded.endT = run.t;
        recorded.endColour = run.drawColour;
        recorded.endPenX = canvas.penX;
        recorded.endPenY = canvas.penY;
        record.steps(recorded);
    }
    picture.engineDrew(canvas, run.colourMode == ColourMode::Variations, run.drawColour);
    return true;
}

} // namespace vyuneta
