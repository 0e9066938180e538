#include "platform/ImageSurface.h"

#include "platform/Raster.h"

namespace vyuneta {

ImageSurface::ImageSurface(int width, int height) { resize(width, height); }

QRgb ImageSurface::toQRgb(Colour colour) {
    return qRgb(colour.red(), colour.green(), colour.blue());
}

void ImageSurface::resize(int width, int height) {
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    Cls();
}

void ImageSurface::Cls() {
    image_.fill(toQRgb(backColor_));
    bits_ = image_.bits();
    cache_.invalidate();
}

void ImageSurface::setDrawWidth(int width) {
    if (width < 1 || width == drawWidth_)
        return;
    drawWidth_ = width;
    cache_.invalidate();
}

void ImageSurface::setBackColor(Colour colour) { backColor_ = colour; }

void ImageSurface::useColour(Colour colour) {
    // A copy of the picture handed out earlier must not see later drawing: bits() detaches.
    bits_ = image_.bits();
    // The cache may only skip a shape while every shape since the last clear has the same colour.
    if (colour != cacheColour_) {
        cacheColour_ = colour;
        cache_.invalidate();
    }
}

void ImageSurface::PSet(float x, float y, Colour colour) {
    useColour(colour);
    penX_ = x;
    penY_ = y;
    const std::uint32_t pixel = toQRgb(colour);
    const auto plot = [this, pixel](int i, int j) { row(j)[i] = pixel; };
    if (drawWidth_ > 1 && cache_.drawnBefore(ShapeCache::Kind::Dot, x, y, 0, 0))
        return;
    raster::dot(x, y, drawWidth_, image_.width(), image_.height(), plot);
}

void ImageSurface::Line(float x, float y, Colour colour) {
    useColour(colour);
    const float fromX = penX_, fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (cache_.drawnBefore(ShapeCache::Kind::Line, fromX, fromY, x, y))
        return;
    const std::uint32_t pixel = toQRgb(colour);
    const auto plot = [this, pixel](int i, int j) { row(j)[i] = pixel; };
    if (drawWidth_ <= 1)
        raster::thinLine(fromX, fromY, x, y, image_.width(), image_.height(), plot);
    else
        raster::wideLine(fromX, fromY, x, y, drawWidth_, image_.width(), image_.height(), plot);
}

void ImageSurface::Circle(float x, float y, float radius, Colour colour) {
    useColour(colour);
    if (cache_.drawnBefore(ShapeCache::Kind::Circle, x, y, radius, 0))
        return;
    const std::uint32_t pixel = toQRgb(colour);
    const auto plot = [this, pixel](int i, int j) { row(j)[i] = pixel; };
    raster::circle(x, y, radius, drawWidth_, image_.width(), image_.height(), plot);
}

void ImageSurface::showProgress() {
    if (!autoRedraw_ && progress_)
        progress_();
}

} // namespace vyuneta
