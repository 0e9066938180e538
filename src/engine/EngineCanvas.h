// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyuneta {

// The picture the engine draws into and the pen it draws with.
struct EngineCanvas {
    std::uint32_t* pixels = nullptr; // 0xffRRGGBB, row after row
    std::ptrdiff_t stride = 0;       // pixels from one row to the next
    int width = 0;
    int height = 0;
    float scaleWidth = 0; // the size the curve is centred in
    float scaleHeight = 0;
    int penWidth = 1;
    // In: the pen position before the run; out: after it.
    float penX = 0;
    float penY = 0;
};

} // namespace vyuneta
