// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace vyuneta {

class VectorDrawing;
struct PictureInfo;

// Writes the drawing to the device as an SVG picture of its size in pixels (the viewBox in
// pixels too): its title and description, the background as one rectangle, then the shapes as paths
// in the order given, one path for each stretch of shapes of one kind, colour and pen. Streamed:
// the memory does not grow with the number of shapes. Nothing on success, else why it failed, for
// the user.
std::optional<QString> writeSvg(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info);

} // namespace vyuneta
