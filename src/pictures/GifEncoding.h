// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the GIF encoders share: giflib's output to a Qt device, palette sizes and messages.

#include <QRgb>
#include <QString>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace vyuneta {

// The largest width and height the format's 16-bit fields hold.
inline constexpr int gifMaxSide = 65535;

// giflib's output function for a QIODevice passed as the user data.
int gifDeviceWrite(GifFileType* gif, const GifByteType* bytes, int length);

// A palette holds a power of two of entries, at least two.
int gifMapSize(int entries);

// A palette of `size` entries starting with the given colours; null when memory ran out.
using GifColourMap = std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)>;
GifColourMap gifColourMap(const std::vector<QRgb>& colours, int size);

// A giflib error for the user.
QString gifReason(int error);

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

} // namespace vyuneta
