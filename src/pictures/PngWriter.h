// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QImage;
class QIODevice;

namespace vyuneta {

// An opaque picture as a PNG file of 8-bit RGB, quicker than Qt's writer: the rows go unfiltered
// to zlib's run-length coding, which packs a plotted curve on a plain background as tightly as
// Qt's writer does at a fifth of the time; a picture of many colours, where runs are short, gets
// zlib's usual coding instead. Nothing, or why the picture could not be written.
std::optional<QString> writePng(const QImage& image, QIODevice& device);

} // namespace vyuneta
