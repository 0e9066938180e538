// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/VectorShape.h"

#include <optional>

namespace vyuneta {

// The vector shapes of the surface's drawing calls, following the pixel rules of the picture in
// memory: a one-pixel pen draws between pixel centres, a wider one about the exact points. Empty
// where the call draws nothing inside a width x height picture (not finite, or wholly outside).
std::optional<VectorShape> dotOutline(float x, float y, int penWidth, Colour colour, int width,
                                      int height);
std::optional<VectorShape> lineOutline(float fromX, float fromY, float x, float y, int penWidth,
                                       Colour colour, int width, int height);
std::optional<VectorShape> circleOutline(float x, float y, float radius, int penWidth,
                                         Colour colour, int width, int height);

} // namespace vyuneta
