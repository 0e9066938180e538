// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QImage;
class QIODevice;

namespace vyuneta {

// Writes the picture to the device as a placeable Windows metafile that holds it as one
// 24-bit device-independent bitmap, one metafile unit to the pixel and as many units to the inch
// as the picture has dots (96 where it has no resolution).
// Nothing on success, else why it failed, for the user.
std::optional<QString> writeWmf(const QImage& image, QIODevice& device);

} // namespace vyuneta
