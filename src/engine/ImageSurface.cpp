// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"

#include "curve/StepRun.h"
#include "engine/PlotEngine.h"
#include "engine/PlotRecording.h"
#include "engine/Raster.h"

namespace vyuneta {

ImageSurface::ImageSurface(int width, int height) : engine_(std::make_unique<PlotEngine>()) {
    resize(width, height);
}

ImageSurface::~ImageSurface() = default;

void ImageSurface::resize(int width, int height) {
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    width_ = image_.width();
    height_ = image_.height();
    scaleWidth_ = static_cast<float>(width_);
    scaleHeight_ = static_cast<float>(height_);
    stride_ = image_.bytesPerLine();
    Cls();
}

void ImageSurface::Cls() {
    image_.fill(toQRgb(backColor_));
    view_ = image_.constBits();
    cache_.reset();
    ++epoch_;
    if (recording_) {
        recording_->clear(width_, height_, backColor_);
        recordingComplete_ = true;
    }
}

void ImageSurface::newCurve() {
    if (recording_)
        recording_->newCurve();
}

void ImageSurface::setRecording(bool on) {
    if (on == (recording_ != nullptr))
        return;
    recording_ = on ? std::make_unique<PlotRecording>() : nullptr;
    recordingComplete_ = false;
}

const PlotRecording* ImageSurface::recording() const {
    return recordingComplete_ ? recording_.get() : nullptr;
}

std::unique_ptr<PlotRecording> ImageSurface::takeRecording() {
    std::unique_ptr<PlotRecording> taken = recordingComplete_ ? std::move(recording_) : nullptr;
    recording_.reset();
    recordingComplete_ = false;
    return taken;
}

void ImageSurface::recordDot(float x, float y, Colour colour) {
    recording_->dot(x, y, drawWidth_, colour);
}

void ImageSurface::recordLine(float x, float y, Colour colour) {
    recording_->line(penX_, penY_, x, y, drawWidth_, colour);
}

void ImageSurface::recordCircle(float x, float y, float radius, Colour colour) {
    recording_->circle(x, y, radius, drawWidth_, colour);
}

void ImageSurface::setDrawWidth(int width) {
    if (width < 1 || width == drawWidth_)
        return;
    drawWidth_ = width;
    forgetShapes();
}

void ImageSurface::setBackColor(Colour colour) {
    backColor_ = colour;
}

void ImageSurface::setShapeCacheEnabled(bool enabled) {
    cacheEnabled_ = enabled;
    forgetShapes();
    PlotEngine::Options options = engine_->options();
    options.shapeCache = enabled;
    engine_->setOptions(options);
}

void ImageSurface::setThreadCount(int threads) {
    PlotEngine::Options options = engine_->options();
    options.threads = std::max(threads, 0);
    engine_->setOptions(options);
}

void ImageSurface::setVectorArithmetic(bool enabled) {
    PlotEngine::Options options = engine_->options();
    options.vectorArithmetic = enabled;
    engine_->setOptions(options);
}

void ImageSurface::changeColour(Colour colour) {
    colour_ = colour;
    pixel_ = toQRgb(colour);
    forgetShapes();
}

uchar* ImageSurface::pixels() {
    // A copy of the picture handed out earlier must not see later drawing: bits() detaches it.
    // Asked only when a shape is about to be drawn, not for those the cache skips.
    uchar* bits = image_.bits();
    view_ = bits;
    return bits;
}

void ImageSurface::setPixel(int i, int j) {
    plotter(pixels())(i, j);
}

void ImageSurface::drawDot(float x, float y) {
    raster::dot(x, y, drawWidth_, width_, height_, plotter(pixels()));
}

void ImageSurface::drawLine(float fromX, float fromY, float x, float y) {
    const auto plot = plotter(pixels());
    if (drawWidth_ <= 1)
        raster::thinLine(fromX, fromY, x, y, width_, height_, plot);
    else
        raster::wideLine(fromX, fromY, x, y, drawWidth_, width_, height_, plot);
}

void ImageSurface::drawCircle(float x, float y, float radius) {
    raster::circle(x, y, radius, drawWidth_, width_, height_, plotter(pixels()));
}

void ImageSurface::showProgress() {
    if (!autoRedraw_ && progress_)
        progress_();
}

bool ImageSurface::drawSteps(StepRun& run) {
    if (!engineEnabled_)
        return false;
    if (run.opensPlot) {
        plotStart_ = std::chrono::steady_clock::now();
        busyShown_ = false;
    }
    useColour(run.drawColour);
    EngineCanvas canvas;
    canvas.pixels = reinterpret_cast<std::uint32_t*>(pixels());
    canvas.stride = stride_ / static_cast<qsizetype>(sizeof(std::uint32_t));
    canvas.width = width_;
    canvas.height = height_;
    canvas.scaleWidth = scaleWidth_;
    canvas.scaleHeight = scaleHeight_;
    canvas.penWidth = drawWidth_;
    canvas.penX = penX_;
    canvas.penY = penY_;
    PlotRecording::Steps recorded;
    if (recording_) {
        recorded.run = run;
        recorded.penX = penX_;
        recorded.penY = penY_;
        recorded.scaleWidth = scaleWidth_;
        recorded.scaleHeight = scaleHeight_;
        recorded.penWidth = drawWidth_;
    }
    engine_->draw(run, canvas, epoch_, [this] {
        checkBusy();
        if (heartbeat_)
            heartbeat_();
    });
    penX_ = canvas.penX;
    penY_ = canvas.penY;
    if (recording_) {
        recorded.endT = run.t;
        recorded.endColour = run.drawColour;
        recorded.endPenX = penX_;
        recorded.endPenY = penY_;
        recording_->steps(recorded);
    }
    if (run.colourMode == ColourMode::Variations)
        forgetShapes(); // other colours went over the shapes the cache holds
    useColour(run.drawColour);
    // A plot that is stopped ends with this run.
    if ((run.closesPlot || run.stopRequested()) && busyShown_) {
        busyShown_ = false;
        if (busy_)
            busy_(false);
    }
    return true;
}

void ImageSurface::checkBusy() {
    if (busyShown_ || !busy_)
        return;
    const std::chrono::duration<double> running = std::chrono::steady_clock::now() - plotStart_;
    if (running.count() >= busyDelay_) {
        busyShown_ = true;
        busy_(true);
    }
}

} // namespace vyuneta
