// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QImage;
class QIODevice;

namespace vyuneta {

struct GifOptions {
    // Rows stored in the four interlaced passes, so that a slow reader shows the whole picture
    // coarsely first.
    bool interlaced = false;
    // The palette index, 0 to 255, that stands for the transparent pixels; the palette then
    // reaches at least that index. None: the picture is opaque.
    std::optional<int> transparentIndex;
};

// Writes the picture to the device as a GIF89a of one frame with one global palette: exactly
// the picture's colours when it has at most 256 (255 with a transparent index), else quantised
// ones. Nothing on success, else why it failed, for the user.
std::optional<QString> writeGif(const QImage& image, QIODevice& device, const GifOptions& options);

} // namespace vyuneta
