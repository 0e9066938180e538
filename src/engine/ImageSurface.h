// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/DrawingSurface.h"
#include "engine/ThreadShapeCache.h"

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace vyuneta {

class PlotEngine;
class PlotRecording;

// The drawing surface as a persistent picture in memory: everything is drawn into one QImage,
// aliased, each pixel simply overwritten with the colour.
class ImageSurface final : public DrawingSurface {
public:
    explicit ImageSurface(int width = 0, int height = 0);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // A new picture of the given size in the background colour.
    void resize(int width, int height);

    // The drawing operations check the shape cache inline and leave only the pixel work out of
    // line, so that a plot calling them on this final class skips a repeated shape cheaply.
    void Cls() override;
    void newCurve() override;
    void PSet(float x, float y, Colour colour) override {
        if (recording_)
            recordDot(x, y, colour);
        useColour(colour);
        penX_ = x;
        penY_ = y;
        if (drawWidth_ <= 1) {
            // One pixel is quicker to read than to look up: the pixel that holds (x, y), left
            // alone when it has the colour already.
            if (!(x >= 0.0f && x < scaleWidth_ && y >= 0.0f && y < scaleHeight_))
                return; // also when not a number
            const int i = static_cast<int>(x), j = static_cast<int>(y);
            if (reinterpret_cast<const std::uint32_t*>(view_ + j * stride_)[i] != pixel_)
                setPixel(i, j);
            return;
        }
        if (drawnBefore(ThreadShapeCache::Kind::Dot, x, y, 0, 0))
            return;
        drawDot(x, y);
    }
    void Line(float x, float y, Colour colour) override {
        if (recording_)
            recordLine(x, y, colour);
        useColour(colour);
        const float fromX = penX_, fromY = penY_;
        penX_ = x;
        penY_ = y;
        if (drawnBefore(ThreadShapeCache::Kind::Line, fromX, fromY, x, y))
            return;
        drawLine(fromX, fromY, x, y);
    }
    void Circle(float x, float y, float radius, Colour colour) override {
        if (recording_)
            recordCircle(x, y, radius, colour);
        useColour(colour);
        if (drawnBefore(ThreadShapeCache::Kind::Circle, x, y, radius, 0))
            return;
        drawCircle(x, y, radius);
    }
    float ScaleWidth() const override { return scaleWidth_; }
    float ScaleHeight() const override { return scaleHeight_; }
    void showProgress() override;
    // A plot's steps go to the plot engine, on all cores, with the same pixels.
    bool drawSteps(StepRun& run) override;

    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    Colour BackColor() const { return backColor_; }
    void setBackColor(Colour colour);
    bool AutoRedraw() const { return autoRedraw_; }
    // Off: what is drawn is also shown at once, through the progress handler.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }

    // The persistent picture; it holds everything drawn, with AutoRedraw on or off.
    const QImage& Image() const { return image_; }

    // On: what is drawn from the next Cls on is also kept as a record of the plots, from which
    // the picture can be written as a vector drawing. Off by default, and then it costs nothing.
    void setRecording(bool on);
    // The record of everything drawn since the last Cls; null while recording is off or has not
    // yet met a Cls, when the picture may hold drawing that it lacks.
    const PlotRecording* recording() const;
    // Hands the record over, as recording() would show it, and goes on without recording.
    std::unique_ptr<PlotRecording> takeRecording();

    // With the cache on (the default) a shape repeated in the same colour and pen is not drawn
    // again; the picture is the same either way.
    void setShapeCacheEnabled(bool enabled);
    bool shapeCacheEnabled() const { return cacheEnabled_; }

    // Called by showProgress() while AutoRedraw is off.
    void setProgressHandler(std::function<void()> handler) { progress_ = std::move(handler); }

    // Off: plots draw their steps one by one through PSet, Line and Circle (same picture).
    void setStepEngineEnabled(bool enabled) { engineEnabled_ = enabled; }
    // Threads of the plot engine; 0 (the default) for one per core the program may use.
    void setThreadCount(int threads);
    // Off: the engine computes with the scalar functions alone (same picture).
    void setVectorArithmetic(bool enabled);

    // Called with true once a plot has run for busyDelay seconds, and with false when that plot
    // ends, both on the thread that plots.
    void setBusyHandler(std::function<void(bool busy)> handler) { busy_ = std::move(handler); }
    // Called every millisecond or so on the thread that plots while the engine draws a run of
    // steps on its other threads. It must leave the surface alone: the picture is being drawn.
    void setHeartbeat(std::function<void()> handler) { heartbeat_ = std::move(handler); }
    void setBusyDelay(double seconds) { busyDelay_ = seconds; }
    static constexpr double defaultBusyDelay = 0.5;

    static constexpr QRgb toQRgb(Colour colour) {
        return qRgb(colour.red(), colour.green(), colour.blue());
    }

private:
    void useColour(Colour colour) {
        // The cache may only skip a shape while every shape since it was last invalidated has
        // the same colour.
        if (colour != colour_)
            changeColour(colour);
    }
    void changeColour(Colour colour);
    // After anything that may take a shape in the current colour and pen off the picture.
    void forgetShapes() {
        cache_.invalidate();
        ++epoch_;
    }
    void checkBusy();
    void recordDot(float x, float y, Colour colour);
    void recordLine(float x, float y, Colour colour);
    void recordCircle(float x, float y, float radius, Colour colour);
    void setPixel(int i, int j);
    void drawDot(float x, float y);
    void drawLine(float fromX, float fromY, float x, float y);
    void drawCircle(float x, float y, float radius);
    bool drawnBefore(ThreadShapeCache::Kind kind, float a, float b, float c, float d) {
        return cacheEnabled_ && cache_.drawnBefore(kind, a, b, c, d);
    }
    // Writes pixel_ at (i, j); the pointer comes from pixels().
    auto plotter(uchar* bits) const {
        return [bits, stride = stride_, pixel = pixel_](int i, int j) {
            reinterpret_cast<std::uint32_t*>(bits + j * stride)[i] = pixel;
        };
    }
    // The pixels to draw into, not shared with any copy of the picture.
    uchar* pixels();

    QImage image_;
    // The pixels for reading: image_'s own, whether or not a copy shares them. Kept up to date
    // wherever image_ may get new pixels (resize, Cls, pixels()).
    const uchar* view_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    float scaleWidth_ = 0;
    float scaleHeight_ = 0;
    int drawWidth_ = 1;
    Colour backColor_ = white;
    bool autoRedraw_ = true;
    float penX_ = 0;
    float penY_ = 0;
    Colour colour_ = black; // of the shapes the cache holds
    QRgb pixel_ = toQRgb(black);
    bool cacheEnabled_ = true;
    ThreadShapeCache cache_;
    std::uint64_t epoch_ = 1; // changes with every forgetShapes()
    std::function<void()> progress_;

    std::unique_ptr<PlotRecording> recording_;
    bool recordingComplete_ = false; // begun at a Cls

    std::unique_ptr<PlotEngine> engine_;
    bool engineEnabled_ = true;
    std::function<void(bool)> busy_;
    std::function<void()> heartbeat_;
    double busyDelay_ = defaultBusyDelay;
    std::chrono::steady_clock::time_point plotStart_;
    bool busyShown_ = false;
};

} // namespace vyuneta
