// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/DrawingSurface.h"
#include "engine/EngineFront.h"
#include "engine/PlotRecord.h"
#include "engine/RasterPicture.h"

#include <QImage>

#include <functional>
#include <memory>

namespace vyuneta {

class PlotRecording;

// The drawing surface as a persistent picture in memory (RasterPicture), with the record of the
// plots drawn on it for vector files (PlotRecord) and the plot engine that draws runs of steps
// on all cores (EngineFront).
class ImageSurface final : public DrawingSurface {
public:
    explicit ImageSurface(int width = 0, int height = 0) : picture_(width, height) {}

    // A new picture of the given size in the background colour.
    void resize(int width, int height) {
        picture_.resize(width, height);
        clearRecord();
    }

    // Final, so that a plot calling them inline skips a repeated shape cheaply.
    void Cls() override {
        picture_.clear();
        clearRecord();
    }
    void newCurve() override { record_.newCurve(); }
    void PSet(float x, float y, Colour colour) override {
        if (record_.on())
            record_.dot(x, y, picture_.drawWidth(), colour);
        picture_.dot(x, y, colour);
    }
    void Line(float x, float y, Colour colour) override {
        if (record_.on())
            record_.line(picture_.penX(), picture_.penY(), x, y, picture_.drawWidth(), colour);
        picture_.line(x, y, colour);
    }
    void Circle(float x, float y, float radius, Colour colour) override {
        if (record_.on())
            record_.circle(x, y, radius, picture_.drawWidth(), colour);
        picture_.circle(x, y, radius, colour);
    }
    float ScaleWidth() const override { return picture_.scaleWidth(); }
    float ScaleHeight() const override { return picture_.scaleHeight(); }
    void showProgress() override;
    // A plot's steps go to the plot engine, on all cores, with the same pixels.
    bool drawSteps(StepRun& run) override { return front_.draw(run, picture_, record_); }

    int DrawWidth() const { return picture_.drawWidth(); }
    void setDrawWidth(int width) { picture_.setDrawWidth(width); }
    Colour BackColor() const { return picture_.backColor(); }
    void setBackColor(Colour colour) { picture_.setBackColor(colour); }
    bool AutoRedraw() const { return autoRedraw_; }
    // Off: what is drawn is also shown at once, through the progress handler.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }

    // The persistent picture; it holds everything drawn, with AutoRedraw on or off.
    const QImage& Image() const { return picture_.image(); }

    // On: what is drawn from the next Cls on is also kept as a record of the plots, from which
    // the picture can be written as a vector drawing. Off by default, and then it costs nothing.
    void setRecording(bool on) { record_.setOn(on); }
    // The record of everything drawn since the last Cls; null while recording is off or has not
    // yet met a Cls, when the picture may hold drawing that it lacks.
    const PlotRecording* recording() const { return record_.recording(); }
    // Hands the record over, as recording() would show it, and goes on without recording.
    std::unique_ptr<PlotRecording> takeRecording() { return record_.take(); }

    // With the cache on (the default) a shape repeated in the same colour and pen is not drawn
    // again; the picture is the same either way.
    void setShapeCacheEnabled(bool enabled) {
        picture_.setShapeCacheEnabled(enabled);
        front_.setShapeCache(enabled);
    }
    bool shapeCacheEnabled() const { return picture_.shapeCacheEnabled(); }

    // Called by showProgress() while AutoRedraw is off.
    void setProgressHandler(std::function<void()> handler) { progress_ = std::move(handler); }

    // Off: plots draw their steps one by one through PSet, Line and Circle (same picture).
    void setStepEngineEnabled(bool enabled) { front_.setEnabled(enabled); }
    // Threads of the plot engine; 0 (the default) for one per core the program may use.
    void setThreadCount(int threads) { front_.setThreadCount(threads); }
    // Off: the engine computes with the scalar functions alone (same picture).
    void setVectorArithmetic(bool enabled) { front_.setVectorArithmetic(enabled); }

    static constexpr QRgb toQRgb(Colour colour) { return RasterPicture::toQRgb(colour); }

private:
    void clearRecord() {
        record_.clear(picture_.image().width(), picture_.image().height(), picture_.backColor());
    }

    RasterPicture picture_;
    PlotRecord record_;
    EngineFront front_;
    bool autoRedraw_ = true;
    std::function<void()> progress_;
};

} // namespace vyuneta
