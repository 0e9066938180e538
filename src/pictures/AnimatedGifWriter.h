// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;
struct GifFileType;

namespace vyuneta {

// Writes an animated GIF89a frame by frame, as the frames come: it loops for ever, every frame
// shows for the same time, and each frame after the first stores only the rectangle of the
// pixels that changed, the unchanged ones in it transparent, over the frames before it. It keeps
// one frame besides the one it is given, whatever the number of frames. Each frame's colours
// are exact when its changed pixels have at most 255 of them (the first frame 256), else
// quantised.
class AnimatedGifWriter {
public:
    AnimatedGifWriter(QIODevice& device, QSize size, int delayMilliseconds);
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Adds the next frame, of the size given at the start. Nothing on success, else why it
    // failed, for the user; after a failure the file is of no use.
    std::optional<QString> addFrame(const QImage& frame);
    // Writes the end of the file.
    std::optional<QString> finish();

    // A frame's delay in the hundredths of a second the format counts in, at least one.
    static int delayCentiseconds(int milliseconds);

private:
    std::optional<QString> start();
    std::optional<QString> putFrame(const QImage& pixels, QPoint at, bool transparency);

    QIODevice& device_;
    QSize size_;
    int delay_;
    struct Closer {
        void operator()(GifFileType* gif) const;
    };
    std::unique_ptr<GifFileType, Closer> gif_;
    QImage previous_; // what the frames so far show, RGB32
};

} // namespace vyuneta
