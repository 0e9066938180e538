// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/PaperLayout.h"

#include <QString>

#include <optional>

class QIODevice;

namespace vyuneta {

class VectorDrawing;
struct PictureInfo;

// Writes the drawing to the device as a PDF of one page, by default the drawing's size at 96
// pixels to the inch, or the paper with the drawing fitted on it: the background as one filled
// rectangle, then the strokes (see drawStrokes), each run of strokes of one kind, colour and
// pen one path, in one content stream compressed as it is written, with the information as the
// document's information dictionary and XMP metadata. Streamed: the memory grows with the shapes
// of one colour, not with the repeats. Nothing on success, else why it failed, for the user.
std::optional<QString> writePdf(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info, const VectorOptions& options = {});

} // namespace vyuneta
