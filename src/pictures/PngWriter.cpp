// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PngWriter.h"

#include "curve/Words.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>

#include <QList>

#include <csetjmp>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace vyuneta {

namespace {

// A run-length coded picture larger than this share of its raw bytes has too many colours for
// it: zlib's usual coding makes it smaller than Qt's writer would.
constexpr qsizetype runLengthShare = 300;

// png_error does not return: it jumps to the setjmp in encode, so a short write makes encode
// return false.
void writeBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
        static_cast<qint64>(size))
        png_error(png, "write failed");
}

// libpng gets this empty function because with a null one it would use its own flush, which takes
// the io pointer for a FILE*.
void flushBytes(png_structp) {}

// The picture's texts (QImage::setText), kept alive while libpng writes them: compressed, as
// Latin-1 where they fit it and as UTF-8 otherwise, as Qt's own writer does.
struct TextChunks {
    explicit TextChunks(const QImage& image) {
        for (const QString& key : image.textKeys()) {
            const QString text = image.text(key);
            // A character outside Latin-1 does not survive the round trip, so one in either the
            // key or the text sends the pair down the UTF-8 way.
            const bool latin1 = QString::fromLatin1(key.toLatin1()) == key &&
                                QString::fromLatin1(text.toLatin1()) == text;
            // PNG allows a keyword 79 bytes at most; in Latin-1 a character is one byte.
            keys.append(key.left(79).toLatin1());
            texts.append(latin1 ? text.toLatin1() : text.toUtf8());
            compressed.push_back(latin1 ? PNG_TEXT_COMPRESSION_zTXt : PNG_ITXT_COMPRESSION_zTXt);
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            png_text chunk{};
            chunk.compression = compressed[static_cast<std::size_t>(i)];
            // Bare pointers into keys and texts: both lists must stay unchanged while the chunks
            // are in use.
            chunk.key = keys[i].data();
            chunk.text = texts[i].data();
            if (chunk.compression == PNG_TEXT_COMPRESSION_zTXt)
                chunk.text_length = static_cast<png_size_t>(texts[i].size());
            else
                chunk.itxt_length = static_cast<png_size_t>(texts[i].size());
            chunks.push_back(chunk);
        }
    }
    QList<QByteArray> keys;
    QList<QByteArray> texts;
    std::vector<int> compressed;
    std::vector<png_text> chunks;
};

// libpng reports an error by a jump back into this function, which holds nothing that needs
// destroying on the way.
bool encode(const QImage& rgb, QIODevice& device, int strategy, int level) {
    TextChunks texts(rgb);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Neither png nor info is assigned after this point, so both still hold their values when an
    // error jumps back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &device, writeBytes, flushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb.width()),
                 static_cast<png_uint_32>(rgb.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A negative density would turn into a huge one in the unsigned cast.
    if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(rgb.dotsPerMeterX()),
                     static_cast<png_uint_32>(rgb.dotsPerMeterY()), PNG_RESOLUTION_METER);
    if (!texts.chunks.empty())
        png_set_text(png, info, texts.chunks.data(), static_cast<int>(texts.chunks.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, strategy);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    // Rows are passed one by one since QImage pads them to 4 bytes: at a width of 5, libpng reads
    // 15 bytes of the 16.
    for (int y = 0; y < rgb.height(); ++y)
        png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<QString> writePng(const QImage& image, QIODevice& device) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return Words::tr("не хватает памяти, чтобы закодировать картинку в формате PNG");
    // Coding goes to memory first, so the device gets nothing of an attempt that failed or was
    // dropped.
    QBuffer coded;
    coded.open(QIODevice::WriteOnly);
    bool ok = encode(rgb, coded, Z_RLE, Z_DEFAULT_COMPRESSION);
    // Widened before multiplying: 30000 × 30000 × 3 would overflow an int.
    const qsizetype raw = static_cast<qsizetype>(rgb.width()) * rgb.height() * 3;
    // At 1200 × 800 the raw size is 2,880,000 bytes, so over 9,600 coded bytes bring the second
    // pass, whose result is kept whatever its size. Tiny pictures always take it.
    if (ok && coded.size() > raw / runLengthShare) {
        coded.close();
        // QBuffer takes new data only while closed, and opening it for writing does not truncate:
        // a shorter second file would keep the first one's tail.
        coded.setData(QByteArray());
        coded.open(QIODevice::WriteOnly);
        ok = encode(rgb, coded, Z_DEFAULT_STRATEGY, Z_DEFAULT_COMPRESSION);
    }
    if (!ok)
        return Words::tr("не удалось закодировать картинку в формате PNG");
    const QByteArray& bytes = coded.data();
    if (device.write(bytes) != bytes.size())
        return device.errorString();
    return std::nullopt;
}

} // namespace vyuneta
