// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/IndexedPicture.h"

#include <QHash>
#include <QImage>

#include <gif_lib.h>

#include <array>
#include <cmath>
#include <limits>

namespace vyuneta {

namespace {

constexpr int paletteSize = 256;

// The colours are numbered from 0 and take the palette indices in order, stepping over the
// transparent one.
unsigned char paletteIndex(int colour, std::optional<int> transparentIndex) {
    return static_cast<unsigned char>(transparentIndex && colour >= *transparentIndex ? colour + 1
                                                                                      : colour);
}

bool isTransparent(QRgb pixel, std::optional<int> transparentIndex) {
    return transparentIndex && qAlpha(pixel) < 128;
}

QRgb opaque(QRgb pixel) {
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// The picture's own colours, in the order they first appear, if there are at most colourLimit
// of them.
std::optional<std::vector<QRgb>> exactColours(const QImage& image,
                                              std::optional<int> transparentIndex, int colourLimit,
                                              std::vector<unsigned char>& indices) {
    std::vector<QRgb> colours;
    QHash<QRgb, int> known;
    QRgb last = 0;
    unsigned char lastIndex = 0;
    bool haveLast = false;
    auto out = indices.begin();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++out) {
            if (isTransparent(line[x], transparentIndex)) {
                *out = static_cast<unsigned char>(*transparentIndex);
                continue;
            }
            const QRgb colour = opaque(line[x]);
            // Neighbouring pixels mostly share their colour: the background, a stroke.
            if (!haveLast || colour != last) {
                auto it = known.constFind(colour);
                if (it == known.constEnd()) {
                    if (static_cast<int>(colours.size()) == colourLimit)
                        return std::nullopt;
                    it = known.insert(colour, static_cast<int>(colours.size()));
                    colours.push_back(colour);
                }
                last = colour;
                lastIndex = paletteIndex(it.value(), transparentIndex);
                haveLast = true;
            }
            *out = lastIndex;
        }
    }
    return colours;
}

// The colour of each palette entry made the mean of the pixels that took it; an entry that
// none took keeps its colour.
class PaletteMeans {
public:
    void add(int entry, GifByteType red, GifByteType green, GifByteType blue) {
        Sum& sum = sums_[static_cast<std::size_t>(entry)];
        sum.red += red;
        sum.green += green;
        sum.blue += blue;
        ++sum.pixels;
    }
    void applyTo(std::vector<QRgb>& colours) const {
        for (std::size_t k = 0; k < colours.size(); ++k) {
            const Sum& sum = sums_[k];
            if (sum.pixels == 0)
                continue;
            const auto mean = [&sum](double total) {
                return static_cast<int>(std::lround(total / static_cast<double>(sum.pixels)));
            };
            colours[k] = qRgb(mean(sum.red), mean(sum.green), mean(sum.blue));
        }
    }

private:
    struct Sum {
        double red = 0, green = 0, blue = 0;
        qsizetype pixels = 0;
    };
    std::array<Sum, paletteSize> sums_{};
};

int nearestColour(const std::vector<QRgb>& colours, int red, int green, int blue) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const int dr = qRed(colours[k]) - red;
        const int dg = qGreen(colours[k]) - green;
        const int db = qBlue(colours[k]) - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// Median cut over the opaque pixels, which knows the colours to five bits a channel only; then
// each palette colour is made the mean of its pixels, every pixel moves to its nearest palette
// colour, and the means are taken once more.
std::optional<std::vector<QRgb>> quantisedColours(const QImage& image,
                                                  std::optional<int> transparentIndex,
                                                  int colourLimit,
                                                  std::vector<unsigned char>& indices) {
    std::vector<GifByteType> red, green, blue;
    std::vector<qsizetype> where;
    const qsizetype count = static_cast<qsizetype>(indices.size());
    red.reserve(count);
    green.reserve(count);
    blue.reserve(count);
    where.reserve(count);
    qsizetype i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            if (isTransparent(line[x], transparentIndex)) {
                indices[static_cast<std::size_t>(i)] =
                    static_cast<unsigned char>(*transparentIndex);
                continue;
            }
            red.push_back(static_cast<GifByteType>(qRed(line[x])));
            green.push_back(static_cast<GifByteType>(qGreen(line[x])));
            blue.push_back(static_cast<GifByteType>(qBlue(line[x])));
            where.push_back(i);
        }
    }
    std::vector<GifByteType> chosen(where.size());
    std::array<GifColorType, paletteSize> map{};
    int size = colourLimit;
    if (GifQuantizeBuffer(static_cast<unsigned int>(where.size()), 1, &size, red.data(),
                          green.data(), blue.data(), chosen.data(), map.data()) == GIF_ERROR)
        return std::nullopt;

    std::vector<QRgb> colours(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k)
        colours[static_cast<std::size_t>(k)] = qRgb(map[k].Red, map[k].Green, map[k].Blue);
    PaletteMeans cut;
    for (std::size_t j = 0; j < where.size(); ++j)
        cut.add(chosen[j], red[j], green[j], blue[j]);
    cut.applyTo(colours);

    // The pictures have far fewer colours than pixels: each colour is matched once.
    QHash<QRgb, int> nearest;
    PaletteMeans matched;
    for (std::size_t j = 0; j < where.size(); ++j) {
        const QRgb colour = qRgb(red[j], green[j], blue[j]);
        auto it = nearest.constFind(colour);
        if (it == nearest.constEnd())
            it = nearest.insert(colour, nearestColour(colours, red[j], green[j], blue[j]));
        matched.add(it.value(), red[j], green[j], blue[j]);
        indices[static_cast<std::size_t>(where[j])] = paletteIndex(it.value(), transparentIndex);
    }
    matched.applyTo(colours);
    return colours;
}

} // namespace

std::optional<IndexedPicture> indexPicture(const QImage& source,
                                           std::optional<int> transparentIndex) {
    // The plot's RGB32 pixels read as ARGB32 ones, opaque, as they are: converting a large picture
    // would take a second copy, and Qt spreads the conversion over threads that a process short
    // of memory may fail to start, then waits for them for ever.
    const bool readable =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage image = readable ? source : source.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return std::nullopt;
    IndexedPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.indices.resize(static_cast<std::size_t>(image.width()) *
                           static_cast<std::size_t>(image.height()));

    const int colourLimit = transparentIndex ? paletteSize - 1 : paletteSize;
    std::optional<std::vector<QRgb>> colours =
        exactColours(image, transparentIndex, colourLimit, picture.indices);
    if (!colours) {
        picture.exact = false;
        colours = quantisedColours(image, transparentIndex, colourLimit, picture.indices);
        if (!colours)
            return std::nullopt;
    }
    if (!colours->empty()) {
        const int last = static_cast<int>(colours->size()) - 1;
        picture.palette.assign(paletteIndex(last, transparentIndex) + 1u, qRgb(0, 0, 0));
        for (int k = 0; k <= last; ++k)
            picture.palette[paletteIndex(k, transparentIndex)] =
                (*colours)[static_cast<std::size_t>(k)];
    }
    return picture;
}

} // namespace vyuneta
