// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace vyuneta {

class VectorDrawing;
struct PictureInfo;

// Writes the drawing to the device as a PDF of one page the drawing's size at 96 pixels to the
// inch: the background as one filled rectangle, then the shapes as paths in the order given,
// one path for each stretch of shapes of one kind, colour and pen, in one content stream
// compressed as it is written, with the information as the document's information dictionary
// and XMP metadata. Streamed: the memory does not grow with the number of shapes.
// Nothing on success, else why it failed, for the user.
std::optional<QString> writePdf(const VectorDrawing& drawing, QIODevice& device,
                                const PictureInfo& info);

} // namespace vyuneta
