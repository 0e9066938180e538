// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

#include <optional>
#include <vector>

class QImage;

namespace vyuneta {

// A picture as palette indices, one byte a pixel, row after row from the top.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    // The colour of each index the pixels use; the entry of the transparent index, where it lies
    // inside, is a placeholder.
    std::vector<QRgb> palette;
    std::vector<unsigned char> indices;
    // True when every pixel kept its colour; false when the colours were quantised.
    bool exact = true;
};

// Gives every pixel a palette index. A picture of few enough colours keeps them all; one of more
// is quantised by median cut to as many as the palette holds. With a transparent index, the
// transparent pixels (alpha below one half) take that index and the colours share the other
// 255; without one, the alpha channel is ignored. Nothing when memory ran out.
std::optional<IndexedPicture> indexPicture(const QImage& image,
                                           std::optional<int> transparentIndex);

} // namespace vyuneta
