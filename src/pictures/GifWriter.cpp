#include "pictures/GifWriter.h"

#include "pictures/IndexedPicture.h"

#include <QIODevice>
#include <QImage>

#include <gif_lib.h>

#include <array>
#include <memory>

namespace vyuneta {

namespace {

constexpr int maxSide = 65535; // the format's 16-bit width and height

int deviceWrite(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(bytes), length));
}

// A palette holds a power of two of entries, at least two.
int mapSize(int entries) {
    int size = 2;
    while (size < entries)
        size *= 2;
    return size;
}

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
    constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes)
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

QString gifReason(int error) {
    if (error == E_GIF_ERR_WRITE_FAILED)
        return QStringLiteral("ошибка записи");
    if (error == E_GIF_ERR_NOT_ENOUGH_MEM)
        return QStringLiteral("не хватает памяти");
    const char* text = GifErrorString(error);
    return QStringLiteral("ошибка GIF: %1").arg(QString::fromLatin1(text ? text : "?"));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

} // namespace

std::optional<QString> writeGif(const QImage& image, QIODevice& device, const GifOptions& options) {
    if (image.width() > maxSide || image.height() > maxSide)
        return QStringLiteral("картинка GIF может быть не больше %1 точек в ширину и в высоту")
            .arg(maxSide);
    if (options.transparentIndex &&
        (*options.transparentIndex < 0 || *options.transparentIndex > 255))
        return QStringLiteral("прозрачный цвет GIF должен иметь номер от 0 до 255");

    const std::optional<IndexedPicture> picture = indexPicture(image, options.transparentIndex);
    if (!picture)
        return QStringLiteral("не хватает памяти");

    const int entries = std::max(static_cast<int>(picture->palette.size()),
                                 options.transparentIndex ? *options.transparentIndex + 1 : 0);
    const int size = mapSize(entries);
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(
        GifMakeMapObject(size, nullptr), &GifFreeMapObject);
    if (!map)
        return QStringLiteral("не хватает памяти");
    for (std::size_t i = 0; i < picture->palette.size(); ++i) {
        const QRgb c = picture->palette[i];
        map->Colors[i] =
            GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                         static_cast<GifByteType>(qBlue(c))};
    }

    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&device, deviceWrite, &error));
    if (!gif)
        return gifReason(error);
    EGifSetGifVersion(gif.get(), true);
    const auto failed = [&gif] { return gifReason(gif->Error); };
    if (EGifPutScreenDesc(gif.get(), picture->width, picture->height, 8, 0, map.get()) == GIF_ERROR)
        return failed();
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
    if (EGifPutImageDesc(gif.get(), 0, 0, picture->width, picture->height, options.interlaced,
                         nullptr) == GIF_ERROR)
        return failed();
    for (const int y : rowOrder(picture->height, options.interlaced)) {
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
