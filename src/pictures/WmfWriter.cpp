#include "pictures/WmfWriter.h"

#include <QIODevice>
#include <QImage>

#include <uwmf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vyuneta {

namespace {

constexpr int maxSide = 32767;              // the format's signed 16-bit coordinates
constexpr int defaultPixelsPerMetre = 3780; // 96 per inch
constexpr double metresPerInch = 0.0254;

struct Free {
    void operator()(void* memory) const { std::free(memory); }
};
template <class T> using Owned = std::unique_ptr<T, Free>;
using Record = Owned<char>;

QString outOfMemory() {
    return QStringLiteral("не хватает памяти");
}

// libuemf assembles a metafile in memory and writes it only to a file that it opens by name
// itself. Its tracker is given a memory stream instead, so that the bytes reach the device and
// with it the same all-or-nothing file as every other format.
class MemoryMetafile {
public:
    MemoryMetafile() {
        track_ = static_cast<WMFTRACK*>(std::calloc(1, sizeof(WMFTRACK)));
        if (!track_)
            return;
        track_->chunk = 1 << 20;
        track_->buf = static_cast<char*>(std::malloc(track_->chunk));
        if (!track_->buf)
            return;
        track_->allocated = track_->chunk;
        track_->fp = open_memstream(&bytes_, &length_);
        wmf_highwater(U_HIGHWATER_CLEAR); // the library's count of object handles
    }
    ~MemoryMetafile() {
        if (track_ && track_->fp)
            std::fclose(track_->fp);
        if (track_ && track_->buf)
            wmf_free(&track_);
        else
            std::free(track_);
        std::free(bytes_);
    }
    MemoryMetafile(const MemoryMetafile&) = delete;
    MemoryMetafile& operator=(const MemoryMetafile&) = delete;

    bool ready() const { return track_ && track_->buf && track_->fp; }
    bool appendHeader(const Record& header) {
        return header &&
               wmf_header_append(reinterpret_cast<U_METARECORD*>(header.get()), track_, 0) == 0;
    }
    bool append(const Record& record) {
        return record && wmf_append(reinterpret_cast<U_METARECORD*>(record.get()), track_, 0) == 0;
    }
    // Fills in the header's sizes and writes everything to the memory stream, which it closes.
    bool finish() { return wmf_finish(track_) == 0; }
    QByteArrayView bytes() const { return QByteArrayView(bytes_, static_cast<qsizetype>(length_)); }

private:
    WMFTRACK* track_ = nullptr;
    char* bytes_ = nullptr;
    std::size_t length_ = 0;
};

} // namespace

std::optional<QString> writeWmf(const QImage& image, QIODevice& device) {
    if (image.width() > maxSide || image.height() > maxSide)
        return QStringLiteral("метафайл может быть не больше %1 точек в ширину и в высоту")
            .arg(maxSide);
    const int width = image.width();
    const int height = image.height();
    const int pixelsPerMetre =
        image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : defaultPixelsPerMetre;
    const int unitsPerInch = std::clamp(qRound(pixelsPerMetre * metresPerInch), 1, maxSide);

    // The bitmap's rows go bottom up, each padded to four bytes, as blue, green, red.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    char* rawPixels = nullptr;
    uint32_t pixelBytes = 0;
    PU_RGBQUAD rawColours = nullptr;
    int colourCount = 0;
    const int converted =
        RGBA_to_DIB(&rawPixels, &pixelBytes, &rawColours, &colourCount,
                    reinterpret_cast<const char*>(rgba.constBits()), width, height,
                    static_cast<int>(rgba.bytesPerLine()), U_BCBM_COLOR24, 0, 1);
    const Owned<char> pixels(rawPixels);
    const Owned<U_RGBQUAD> colours(rawColours);
    if (converted != 0 || !pixels)
        return outOfMemory();
    const Owned<U_BITMAPINFO> info(
        bitmapinfo_set(bitmapinfoheader_set(width, height, 1, U_BCBM_COLOR24, U_BI_RGB, pixelBytes,
                                            pixelsPerMetre, pixelsPerMetre, 0, 0),
                       nullptr));
    if (!info)
        return outOfMemory();

    MemoryMetafile metafile;
    if (!metafile.ready())
        return outOfMemory();
    U_PAIRF inches{static_cast<float>(width) / static_cast<float>(unitsPerInch),
                   static_cast<float>(height) / static_cast<float>(unitsPerInch)};
    const U_POINT16 origin = point16_set(0, 0);
    const U_POINT16 extent = point16_set(static_cast<int16_t>(width), static_cast<int16_t>(height));
    const bool built =
        metafile.appendHeader(
            Record(U_WMRHEADER_set(&inches, static_cast<unsigned int>(unitsPerInch)))) &&
        metafile.append(Record(U_WMRSETWINDOWORG_set(origin))) &&
        metafile.append(Record(U_WMRSETWINDOWEXT_set(extent))) &&
        metafile.append(Record(U_WMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR))) &&
        metafile.append(
            Record(U_WMRSTRETCHDIB_set(origin, extent, origin, extent, U_DIB_RGB_COLORS, U_SRCCOPY,
                                       info.get(), pixelBytes, pixels.get()))) &&
        metafile.append(Record(U_WMREOF_set()));
    if (!built || !metafile.finish())
        return outOfMemory();

    const QByteArrayView bytes = metafile.bytes();
    if (device.write(bytes.data(), bytes.size()) != bytes.size())
        return QStringLiteral("ошибка записи");
    return std::nullopt;
}

} // namespace vyuneta
