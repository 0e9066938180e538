// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PictureSettings.h"
#include "pictures/PictureInfo.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QTimer;
class QWidget;

namespace vyuneta {

class Clipboard;
class ImageSurface;
class VectorDrawing;

// How long the SVG of a copy may take to be made: the shapes of a plot of millions of steps
// take far longer, and the clipboard then keeps the PNG alone. Shorter than the moment after
// which work shows that it runs, so that a copy never shows a box.
inline constexpr std::chrono::milliseconds clipboardVectorTime{300};

// Ctrl+C: the picture on the clipboard at once as "image/png", the pixels as the PNG file has
// them, and as "image/svg+xml" a moment later, where its shapes are made in time. The SVG is
// made on a picture thread while the window goes on, and added only to the copy it was made
// for, while the clipboard still holds that one.
class PictureCopy final : public QObject {
    Q_OBJECT
public:
    // Makes the SVG of a drawing; tests put one in place that holds the work.
    using VectorEncoder =
        std::function<Outcome<QByteArray>(const QImage&, const VectorDrawing&, const PictureInfo&)>;

    // A PNG carries the settings that drew the picture, as given by `drawnWith`, where there is
    // one. mayTakePicture is asked right before the picture is taken: the window ends its plot
    // there, or says no while it saves a picture or closes. The window gives the picture its
    // resolution.
    PictureCopy(const ImageSurface& surface, const QWidget* window,
                std::function<PictureSettings()> drawnWith = {},
                std::function<bool()> mayTakePicture = {});
    ~PictureCopy() override;

    void copy(Clipboard& clipboard);
    // Before the record of the plots changes or goes (a new plot, the window's close): the SVG
    // still being made is given up, and no thread reads the record any more once this returns.
    void letGoOfRecord();

    // Whether an SVG is still being made, or given up on but not yet ended.
    bool making() const { return !running_.empty(); }

    void setVectorEncoder(VectorEncoder encoder) { encoder_ = std::move(encoder); }
    void setVectorTime(std::chrono::milliseconds time) { vectorTime_ = time; }

private:
    struct Job;
    // The SVG took too long: the clipboard keeps the PNG alone.
    void timeUp();
    void stopAll();
    void vectorMade(const std::shared_ptr<Job>& job, const Outcome<QByteArray>& svg);

    const ImageSurface& surface_;
    const QWidget* window_;
    std::function<PictureSettings()> drawnWith_;
    std::function<bool()> mayTakePicture_;
    VectorEncoder encoder_;
    std::chrono::milliseconds vectorTime_ = clipboardVectorTime;
    // The copy whose SVG may still reach the clipboard; every SVG whose thread has not ended.
    std::shared_ptr<Job> current_;
    std::vector<std::shared_ptr<Job>> running_;
    QTimer* timeUp_ = nullptr;
};

} // namespace vyuneta
