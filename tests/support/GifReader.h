// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a GIF with giflib itself, independently of Qt's reader, and reports what the file
// declares as well as its pixels.

#include <QByteArray>
#include <QImage>

#include <gif_lib.h>

#include <cstring>
#include <optional>

namespace vyuneta::test {

// Decodes a GIF held in memory into a plain record of its declared properties and its first frame.
// readGif() hands giflib a GifBytes cursor as user data, and giflib calls GifBytes::read back for
// each piece it wants. Input that giflib cannot open or decode, or that has no image or no global
// palette, gives an empty optional.
struct GifFacts {
    QByteArray version; // "89a" or "87a"
    int width = 0;
    int height = 0;
    int frames = 0;
    int paletteSize = 0; // entries of the global palette
    bool localPalette = false;
    bool interlaced = false;
    std::optional<int> transparentIndex;
    QImage pixels; // the first frame, ARGB32; transparent pixels are 0
};

// Bytes in memory as giflib's input: DGifOpen(&source, GifBytes::read, &error).
struct GifBytes {
    const QByteArray* bytes;
    qsizetype at = 0;

    static int read(GifFileType* gif, GifByteType* into, int length) {
        auto* s = static_cast<GifBytes*>(gif->UserData);
        // Capped at the bytes left: at the end giflib gets a short count and reports an error, and
        // the copy stays inside the array.
        const qsizetype n = std::min<qsizetype>(length, s->bytes->size() - s->at);
        std::memcpy(into, s->bytes->constData() + s->at, static_cast<std::size_t>(n));
        s->at += n;
        return static_cast<int>(n);
    }
};

inline std::optional<GifFacts> readGif(const QByteArray& bytes) {
    GifBytes source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifBytes::read, &error);
    if (!gif)
        return std::nullopt;
    std::optional<GifFacts> facts;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SColorMap) {
        GifFacts f;
        // The file begins with "GIF" and three version characters, so the version is bytes 3 to 5.
        f.version = bytes.mid(3, 3);
        f.width = gif->SWidth;
        f.height = gif->SHeight;
        f.frames = gif->ImageCount;
        f.paletteSize = gif->SColorMap->ColorCount;
        const SavedImage& frame = gif->SavedImages[0];
        f.localPalette = frame.ImageDesc.ColorMap != nullptr;
        f.interlaced = frame.ImageDesc.Interlace;
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK &&
            control.TransparentColor != NO_TRANSPARENT_COLOR)
            f.transparentIndex = control.TransparentColor;
        const int w = frame.ImageDesc.Width;
        const int h = frame.ImageDesc.Height;
        f.pixels = QImage(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // DGifSlurp has already put interlaced rows into display order, so plain
                // row-by-row indexing holds for both kinds.
                const int index = frame.RasterBits[y * w + x];
                if (f.transparentIndex && index == *f.transparentIndex) {
                    f.pixels.setPixel(x, y, 0);
                    continue;
                }
                // An index past the end of the palette becomes opaque black instead of reading
                // beyond the colour table.
                const GifColorType c =
                    index < f.paletteSize ? gif->SColorMap->Colors[index] : GifColorType{};
                f.pixels.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        facts = f;
    }
    // Frees the decoded frames and the palette, so everything kept must have been copied into
    // facts before this.
    DGifCloseFile(gif, &error);
    return facts;
}

} // namespace vyuneta::test
