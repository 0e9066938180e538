// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/VectorShape.h"

#include <QString>

namespace vyuneta {

// Consecutive shapes of one kind, colour and pen go into one path of a vector file.
inline bool samePath(const VectorShape& a, const VectorShape& b) {
    return a.kind == b.kind && a.colour == b.colour && a.penWidth == b.penWidth;
}

// A segment that starts where the one before it in its path ended goes on from there.
inline bool continuesLine(const VectorShape& previous, const VectorShape& next) {
    return (next.kind == VectorShape::Kind::PixelLine || next.kind == VectorShape::Kind::Segment) &&
           previous.x1 == next.x0 && previous.y1 == next.y0;
}

// Why a vector picture was not written when its drawing could not be had whole.
inline QString incompleteDrawing() {
    return QStringLiteral("не удалось прочитать запись рисунка из временного файла");
}

} // namespace vyuneta
