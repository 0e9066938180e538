// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/PaperLayout.h"

#include <QString>

#include <optional>

class QIODevice;

namespace vyuneta {

class VectorDrawing;

// Plotter units to the millimetre, and the largest coordinate that a plotter's integers hold:
// a paper side beyond hpglLargestPaperMm has no place in them.
inline constexpr double hpglUnitsPerMm = 40;
inline constexpr int hpglLargestCoordinate = 8388607;
inline constexpr double hpglLargestPaperMm = hpglLargestCoordinate / hpglUnitsPerMm;

// Writes the drawing to the device as HPGL for a pen plotter or a cutter: the strokes of
// drawStrokes in plotter units (40 to the millimetre, the origin at the bottom left of the
// page), each pen chosen with SP, pen up to move and pen down to draw. The page is the paper of
// the options or else the drawing at 96 pixels to the inch. The background is the paper's own
// and is not drawn. A plotter has no colours but its pens: without pens of the options, one
// pen draws everything. Nothing on success, else why it failed, for the user.
std::optional<QString> writeHpgl(const VectorDrawing& drawing, QIODevice& device,
                                 const VectorOptions& options = {});

} // namespace vyuneta
