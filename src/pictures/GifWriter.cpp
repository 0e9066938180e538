// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/GifWriter.h"

#include "curve/Words.h"
#include "pictures/GifEncoding.h"
#include "pictures/IndexedPicture.h"

#include <QIODevice>
#include <QImage>

#include <array>
#include <memory>

namespace vyuneta {

namespace {

// The rows in the order they are stored: every eighth from 0, every eighth from 4, every
// fourth from 2, every second from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Each row falls into exactly one pass. A height of 10 gives 0 8, then 4, then 2 6, then 1 3 5
    // 7 9; a pass that starts below the last row adds nothing.
    constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes)
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

} // namespace

std::optional<QString> writeGif(const QImage& image, QIODevice& device, const GifOptions& options) {
    // Both checks come before the device is touched, so refused input leaves nothing written.
    if (image.width() > gifMaxSide || image.height() > gifMaxSide)
        return Words::tr("картинка GIF может быть не больше %1 точек в ширину и в высоту")
            .arg(gifMaxSide);
    if (options.transparentIndex &&
        (*options.transparentIndex < 0 || *options.transparentIndex > 255))
        return Words::tr("прозрачный цвет GIF должен иметь номер от 0 до 255");

    const std::optional<IndexedPicture> picture = indexPicture(image, options.transparentIndex);
    if (!picture)
        return Words::tr("не хватает памяти");

    // The map must reach the transparent index even when no colour lies that high: 3 colours with
    // transparent index 200 ask for 201 entries. A wholly transparent picture has an empty palette
    // and rests on this too.
    const int entries = std::max(static_cast<int>(picture->palette.size()),
                                 options.transparentIndex ? *options.transparentIndex + 1 : 0);
    const GifColourMap map = gifColourMap(picture->palette, gifMapSize(entries));
    if (!map)
        return Words::tr("не хватает памяти");

    int error = 0;
    GifHandle gif(EGifOpen(&device, gifDeviceWrite, &error));
    if (!gif)
        return gifReason(error);
    // Set before the screen description, because that call writes the signature. The transparency
    // extension belongs to GIF89a.
    EGifSetGifVersion(gif.get(), true);
    // Reads the error from the open handle, so it serves only until the handle is released for
    // closing.
    const auto failed = [&gif] { return gifReason(gif->Error); };
    if (EGifPutScreenDesc(gif.get(), picture->width, picture->height, 8, 0, map.get()) == GIF_ERROR)
        return failed();
    // A graphics control block applies to the image after it, so it has to precede the image
    // description.
    if (options.transparentIndex) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = *options.transparentIndex;
        std::array<GifByteType, 4> extension{};
        const int length = EGifGCBToExtension(&control, extension.data());
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, length, extension.data()) ==
            GIF_ERROR)
            return failed();
    }
    // No local colour map is given: the pixels use the global one.
    if (EGifPutImageDesc(gif.get(), 0, 0, picture->width, picture->height, options.interlaced,
                         nullptr) == GIF_ERROR)
        return failed();
    // giflib only records the interlace flag and stores lines as they come, so the caller must
    // supply them in pass order.
    for (const int y : rowOrder(picture->height, options.interlaced)) {
        // giflib takes a pointer to mutable bytes, hence the cast. The row number is widened
        // before multiplying, as the offset in a large picture can exceed an int.
        auto* row = const_cast<GifByteType*>(picture->indices.data() +
                                             static_cast<std::size_t>(y) * picture->width);
        if (EGifPutLine(gif.get(), row, picture->width) == GIF_ERROR)
            return failed();
    }
    // Closing writes the trailer; the handle is freed whatever the outcome.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        return gifReason(error);
    return std::nullopt;
}

} // namespace vyuneta
