// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/PaperLayout.h"

#include <QString>

#include <optional>

class QIODevice;

namespace vyuneta {

class VectorDrawing;
struct PictureInfo;

// Writes the drawing to the device as an SVG picture, by default of its size in pixels (the
// viewBox in pixels too), on paper in millimetres with the drawing fitted on it: its title and
// description, the background as one rectangle, then the strokes (see drawStrokes), each run of
// strokes of one kind, colour and pen one path; with pens, each pen a layer that a drawing editor
// shows as one. Streamed: the memory grows with the shapes of one colour, not with the repeats.
// Nothing on success, else why it failed, for the user.
std::optional<QString> writeSvg(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info, const VectorOptions& options = {});

} // namespace vyuneta
