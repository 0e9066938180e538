/*
 * Draws dots, lines and circles into the memory of one QImage: raster picks the pixels and a
 * plotter writes them. Drawing first goes through pixels(), which detaches the image from copies
 * handed out and renews view_. A new pen width, colour or caching switch invalidates cache_, and
 * clearing resets it.
 */
#include "platform/ImageSurface.h"

#include "platform/Raster.h"

namespace vyuneta {

ImageSurface::ImageSurface(int width, int height) {
    resize(width, height);
}

void ImageSurface::resize(int width, int height) {
    // Negative sizes become 0. The size is then read back from the image, so width_ and height_
    // are 0 too when it could not be allocated.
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
}

void ImageSurface::setDrawWidth(int width) {
    if (width < 1 || width == drawWidth_)
        return;
    drawWidth_ = width;
    cache_.invalidate();
}

// Shows only from the next Cls() or resize(); what is already drawn keeps its pixels.
void ImageSurface::setBackColor(Colour colour) {
    backColor_ = colour;
}

void ImageSurface::setShapeCacheEnabled(bool enabled) {
    cacheEnabled_ = enabled;
    cache_.invalidate();
}

void ImageSurface::changeColour(Colour colour) {
    colour_ = colour;
    pixel_ = toQRgb(colour);
    cache_.invalidate();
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
    // Nothing happens while AutoRedraw is on or no handler is set.
    if (!autoRedraw_ && progress_)
        progress_();
}

} // namespace vyuneta
