// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RasterPicture.h"

#include "engine/Raster.h"

#include <algorithm>

namespace vyuneta {

RasterPicture::RasterPicture(int width, int height) {
    resize(width, height);
}

void RasterPicture::resize(int width, int height) {
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    width_ = image_.width();
    height_ = image_.height();
    scaleWidth_ = static_cast<float>(width_);
    scaleHeight_ = static_cast<float>(height_);
    stride_ = image_.bytesPerLine();
    clear();
}

void RasterPicture::clear() {
    // A picture shared with a copy handed out gets pixels of its own, not a copy of the old.
    if (!image_.isDetached())
        image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_.fill(toQRgb(backColor_));
    view_ = image_.constBits();
    cache_.reset();
    ++epoch_;
}

void RasterPicture::setDrawWidth(int width) {
    if (width < 1 || width == drawWidth_)
        return;
    drawWidth_ = width;
    forgetShapes();
}

void RasterPicture::setShapeCacheEnabled(bool enabled) {
    cacheEnabled_ = enabled;
    forgetShapes();
}

void RasterPicture::changeColour(Colour colour) {
    colour_ = colour;
    pixel_ = toQRgb(colour);
    forgetShapes();
}

uchar* RasterPicture::pixels() {
    // A copy of the picture handed out earlier must not see later drawing: bits() detaches it.
    // Asked only when a shape is about to be drawn, not for those the cache skips.
    uchar* bits = image_.bits();
    view_ = bits;
    return bits;
}

EngineCanvas RasterPicture::engineCanvas(Colour colour) {
    useColour(colour);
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
    return canvas;
}

void RasterPicture::engineDrew(const EngineCanvas& canvas, bool otherColours, Colour lastColour) {
    penX_ = canvas.penX;
    penY_ = canvas.penY;
    if (otherColours)
        forgetShapes(); // other colours went over the shapes the cache holds
    useColour(lastColour);
}

void RasterPicture::setPixel(int i, int j) {
    plotter(pixels())(i, j);
}

void RasterPicture::drawDot(float x, float y) {
    raster::dot(x, y, drawWidth_, width_, height_, plotter(pixels()));
}

void RasterPicture::drawLine(float fromX, float fromY, float x, float y) {
    const auto plot = plotter(pixels());
    if (drawWidth_ <= 1)
        raster::thinLine(fromX, fromY, x, y, width_, height_, plot);
    else
        raster::wideLine(fromX, fromY, x, y, drawWidth_, width_, height_, plot);
}

void RasterPicture::drawCircle(float x, float y, float radius) {
    raster::circle(x, y, radius, drawWidth_, width_, height_, plotter(pixels()));
}

} // namespace vyuneta
