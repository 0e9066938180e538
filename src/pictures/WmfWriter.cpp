// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/WmfWriter.h"

#include "curve/Words.h"

#include <QIODevice>
#include <QImage>

#include <uwmf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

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
    return Words::tr("не хватает памяти");
}

// The stream libuemf writes to, handing the bytes straight to the device.
struct DeviceSink {
    QIODevice* device = nullptr;
    bool failed = false;

    static ssize_t write(void* cookie, const char* data, std::size_t size) {
        auto* sink = static_cast<DeviceSink*>(cookie);
        try { // no exception may pass through the C library
            if (sink->device->write(data, static_cast<qint64>(size)) == static_cast<qint64>(size))
                return static_cast<ssize_t>(size);
        } catch (const std::bad_alloc&) {
        }
        // Taken all the same: the C library's handling of a failed write runs past the end of
        // the bytes. The failure is told by finish().
        sink->failed = true;
        return static_cast<ssize_t>(size);
    }
};

// libuemf assembles a metafile in memory and writes it only to a file that it opens by name
// itself. Its tracker is given a stream into the device instead, so that the bytes reach the
// same all-or-nothing file as every other format without a further copy in memory.
class MemoryMetafile {
public:
    explicit MemoryMetafile(QIODevice& device) {
        sink_.device = &device;
        track_ = static_cast<WMFTRACK*>(std::calloc(1, sizeof(WMFTRACK)));
        if (!track_)
            return;
        track_->chunk = 1 << 20;
        track_->buf = static_cast<char*>(std::malloc(track_->chunk));
        if (!track_->buf)
            return;
        track_->allocated = track_->chunk;
        track_->fp = fopencookie(&sink_, "w", {nullptr, &DeviceSink::write, nullptr, nullptr});
        // Unbuffered: the bytes go to the device in one piece, and the C library allocates no
        // buffer of its own, which it handles badly where memory is short.
        if (track_->fp)
            std::setvbuf(track_->fp, nullptr, _IONBF, 0);
        wmf_highwater(U_HIGHWATER_CLEAR); // the library's count of object handles
    }
    ~MemoryMetafile() {
        if (track_ && track_->fp)
            std::fclose(track_->fp);
        if (track_ && track_->buf)
            wmf_free(&track_);
        else
            std::free(track_);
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
    // Fills in the header's sizes and writes everything to the device through the stream, which
    // it closes.
    bool finish() { return wmf_finish(track_) == 0 && !sink_.failed; }

private:
    DeviceSink sink_;
    WMFTRACK* track_ = nullptr;
};

// Bytes of a bitmap row: blue, green, red per pixel, padded to four bytes.
std::size_t dibRowBytes(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

// The bitmap's rows bottom up, built a row at a time: converting the whole picture at once would
// need a second copy of it, and Qt spreads a large conversion over threads that a process short
// of memory may not be able to start, then waits for them for ever.
Owned<char> dibPixels(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const std::size_t rowBytes = dibRowBytes(width);
    Owned<char> pixels(static_cast<char*>(std::calloc(rowBytes, static_cast<std::size_t>(height))));
    if (!pixels)
        return pixels;
    const bool direct =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    for (int y = 0; y < height; ++y) {
        QImage converted;
        const QRgb* line = nullptr;
        if (direct) {
            line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        } else {
            converted = image.copy(0, y, width, 1).convertToFormat(QImage::Format_ARGB32);
            if (converted.isNull())
                return {};
            line = reinterpret_cast<const QRgb*>(converted.constScanLine(0));
        }
        auto* out = reinterpret_cast<unsigned char*>(pixels.get()) +
                    static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            *out++ = static_cast<unsigned char>(qBlue(line[x]));
            *out++ = static_cast<unsigned char>(qGreen(line[x]));
            *out++ = static_cast<unsigned char>(qRed(line[x]));
        }
    }
    return pixels;
}

} // namespace

std::optional<QString> writeWmf(const QImage& image, QIODevice& device) {
    if (image.width() > maxSide || image.height() > maxSide)
        return Words::tr("метафайл может быть не больше %1 точек в ширину и в высоту").arg(maxSide);
    const int width = image.width();
    const int height = image.height();
    const int pixelsPerMetre =
        image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : defaultPixelsPerMetre;
    const int unitsPerInch = std::clamp(qRound(pixelsPerMetre * metresPerInch), 1, maxSide);
    const U_POINT16 origin = point16_set(0, 0);
    const U_POINT16 extent = point16_set(static_cast<int16_t>(width), static_cast<int16_t>(height));

    const uint32_t pixelBytes = static_cast<uint32_t>(dibRowBytes(width)) * height;
    Owned<char> pixels = dibPixels(image);
    if (!pixels)
        return outOfMemory();
    const Owned<U_BITMAPINFO> info(
        bitmapinfo_set(bitmapinfoheader_set(width, height, 1, U_BCBM_COLOR24, U_BI_RGB, pixelBytes,
                                            pixelsPerMetre, pixelsPerMetre, 0, 0),
                       nullptr));
    if (!info)
        return outOfMemory();
    // The record holds a copy of the pixels, which are not needed after it.
    Record bitmap(U_WMRSTRETCHDIB_set(origin, extent, origin, extent, U_DIB_RGB_COLORS, U_SRCCOPY,
                                      info.get(), pixelBytes, pixels.get()));
    pixels.reset();

    MemoryMetafile metafile(device);
    if (!metafile.ready())
        return outOfMemory();
    U_PAIRF inches{static_cast<float>(width) / static_cast<float>(unitsPerInch),
                   static_cast<float>(height) / static_cast<float>(unitsPerInch)};
    const bool built = metafile.appendHeader(Record(
                           U_WMRHEADER_set(&inches, static_cast<unsigned int>(unitsPerInch)))) &&
                       metafile.append(Record(U_WMRSETWINDOWORG_set(origin))) &&
                       metafile.append(Record(U_WMRSETWINDOWEXT_set(extent))) &&
                       metafile.append(Record(U_WMRSETSTRETCHBLTMODE_set(U_COLORONCOLOR))) &&
                       metafile.append(bitmap);
    bitmap.reset(); // the metafile holds a copy
    if (!built || !metafile.append(Record(U_WMREOF_set())) || !metafile.finish())
        return outOfMemory();
    return std::nullopt;
}

} // namespace vyuneta
