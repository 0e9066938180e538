// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"
#include "engine/EngineCanvas.h"
#include "engine/ThreadShapeCache.h"

#include <QImage>

#include <cstdint>

namespace vyuneta {

// The persistent picture in memory, one QImage drawn aliased, each pixel simply overwritten with
// the colour, with the pen, its width and the background colour. A shape repeated in the same
// colour and pen is skipped through a small cache; the picture is the same either way.
class RasterPicture {
public:
    explicit RasterPicture(int width = 0, int height = 0);

    // A new picture of the given size in the background colour.
    void resize(int width, int height);
    // Shows only the background colour.
    void clear();

    // Check the shape cache inline and leave only the pixel work out of line, so that a plot
    // calling them skips a repeated shape cheaply.
    void dot(float x, float y, Colour colour) {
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
    void line(float x, float y, Colour colour) {
        useColour(colour);
        const float fromX = penX_, fromY = penY_;
        penX_ = x;
        penY_ = y;
        if (drawnBefore(ThreadShapeCache::Kind::Line, fromX, fromY, x, y))
            return;
        drawLine(fromX, fromY, x, y);
    }
    void circle(float x, float y, float radius, Colour colour) {
        useColour(colour);
        if (drawnBefore(ThreadShapeCache::Kind::Circle, x, y, radius, 0))
            return;
        drawCircle(x, y, radius);
    }

    float scaleWidth() const { return scaleWidth_; }
    float scaleHeight() const { return scaleHeight_; }
    float penX() const { return penX_; }
    float penY() const { return penY_; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour colour) { backColor_ = colour; }
    const QImage& image() const { return image_; }

    void setShapeCacheEnabled(bool enabled);
    bool shapeCacheEnabled() const { return cacheEnabled_; }

    // The picture and the pen as the plot engine draws them in the colour given; the pixels are
    // the picture's own, not shared with any copy handed out. epoch() changes whenever a shape
    // drawn before in the current colour and pen may be gone from the picture.
    EngineCanvas engineCanvas(Colour colour);
    std::uint64_t epoch() const { return epoch_; }
    // After the engine has drawn: where it left the pen, and whether it drew in other colours.
    void engineDrew(const EngineCanvas& canvas, bool otherColours, Colour lastColour);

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
    // wherever image_ may get new pixels (resize, clear, pixels()).
    const uchar* view_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    float scaleWidth_ = 0;
    float scaleHeight_ = 0;
    int drawWidth_ = 1;
    Colour backColor_ = white;
    float penX_ = 0;
    float penY_ = 0;
    Colour colour_ = black; // of the shapes the cache holds
    QRgb pixel_ = toQRgb(black);
    bool cacheEnabled_ = true;
    ThreadShapeCache cache_;
    std::uint64_t epoch_ = 1; // changes with every forgetShapes()
};

} // namespace vyuneta
