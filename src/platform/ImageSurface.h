#pragma once

#include "curve/DrawingSurface.h"
#include "platform/ShapeCache.h"

#include <QImage>

#include <functional>

namespace vyuneta {

// The drawing surface as a persistent picture in memory: everything is drawn into one QImage,
// aliased, each pixel simply overwritten with the colour.
class ImageSurface final : public DrawingSurface {
public:
    explicit ImageSurface(int width = 0, int height = 0);

    // A new picture of the given size in the background colour.
    void resize(int width, int height);

    void Cls() override;
    void PSet(float x, float y, Colour colour) override;
    void Line(float x, float y, Colour colour) override;
    void Circle(float x, float y, float radius, Colour colour) override;
    float ScaleWidth() const override { return static_cast<float>(image_.width()); }
    float ScaleHeight() const override { return static_cast<float>(image_.height()); }
    void showProgress() override;

    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width);
    Colour BackColor() const { return backColor_; }
    void setBackColor(Colour colour);
    bool AutoRedraw() const { return autoRedraw_; }
    // Off: what is drawn is also shown at once, through the progress handler.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }

    // The persistent picture; it holds everything drawn, with AutoRedraw on or off.
    const QImage& Image() const { return image_; }

    // Called by showProgress() while AutoRedraw is off.
    void setProgressHandler(std::function<void()> handler) { progress_ = std::move(handler); }

    static QRgb toQRgb(Colour colour);

private:
    void useColour(Colour colour);
    std::uint32_t* row(int j) { return reinterpret_cast<std::uint32_t*>(bits_ + j * stride_); }

    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int drawWidth_ = 1;
    Colour backColor_ = white;
    bool autoRedraw_ = true;
    float penX_ = 0;
    float penY_ = 0;
    Colour cacheColour_ = black;
    ShapeCache cache_;
    std::function<void()> progress_;
};

} // namespace vyuneta
