// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/AnimatedGifWriter.h"

#include "curve/Words.h"
#include "pictures/GifEncoding.h"
#include "pictures/IndexedPicture.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vyuneta {

namespace {

// Unchanged pixels of a frame after the first take this index.
constexpr int unchangedIndex = 0;
// Loop for ever.
constexpr int loopCount = 0;

// The smallest rectangle holding every pixel that differs between the two pictures, RGB only;
// empty when none does.
QRect changedRect(const QImage& now, const QImage& before) {
    // A top of -1 means that no differing row has been met; left starts past the last column, so
    // the first difference replaces it.
    int top = -1;
    int bottom = -1;
    int left = now.width();
    int right = -1;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        int first = 0;
        // The mask drops the alpha byte, so pixels that differ only in alpha count as equal.
        while (first < now.width() && ((a[first] ^ b[first]) & RGB_MASK) == 0)
            ++first;
        if (first == now.width())
            continue;
        int last = now.width() - 1;
        // Needs no bounds check: the pixel at first differs, so the scan stops there at the
        // latest.
        while (((a[last] ^ b[last]) & RGB_MASK) == 0)
            --last;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (top < 0)
        return {};
    // This QRect constructor includes both corners, so a single changed pixel gives a 1 by 1
    // rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Nothing is written yet; the header waits for the first addFrame. The device is held by reference
// and must outlive the writer, because closing the GIF in the destructor may still write to it.
AnimatedGifWriter::AnimatedGifWriter(QIODevice& device, QSize size, int delayMilliseconds)
    : device_(device), size_(size), delay_(delayCentiseconds(delayMilliseconds)) {}

AnimatedGifWriter::~AnimatedGifWriter() = default;

// Runs when the writer goes away without finish having released the handle; nobody is left to
// receive an error, so none is asked for.
void AnimatedGifWriter::Closer::operator()(GifFileType* gif) const {
    EGifCloseFile(gif, nullptr);
}

int AnimatedGifWriter::delayCentiseconds(int milliseconds) {
    // 40 ms gives 4, 15 ms gives 2, and 3 ms rounds to 0 and is raised to 1. The upper bound is
    // the largest value of the format's 16-bit delay field.
    return std::clamp(static_cast<int>(std::lround(milliseconds / 10.0)), 1, 65535);
}

std::optional<QString> AnimatedGifWriter::start() {
    if (size_.width() > gifMaxSide || size_.height() > gifMaxSide)
        return Words::tr("картинка GIF может быть не больше %1 точек в ширину и в высоту")
            .arg(gifMaxSide);
    int error = 0;
    gif_.reset(EGifOpen(&device_, gifDeviceWrite, &error));
    if (!gif_)
        return gifReason(error);
    // Must come before the screen descriptor, because giflib writes the version stamp together
    // with it.
    EGifSetGifVersion(gif_.get(), true);
    // Every frame brings its own palette, so there is no global one.
    if (EGifPutScreenDesc(gif_.get(), size_.width(), size_.height(), 8, 0, nullptr) == GIF_ERROR)
        return gifReason(gif_->Error);
    // The sub-block is the number 1 followed by the loop count, low byte first.
    const std::array<GifByteType, 3> loop{1, loopCount & 0xff, loopCount >> 8};
    if (EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), static_cast<int>(loop.size()), loop.data()) ==
            GIF_ERROR ||
        EGifPutExtensionTrailer(gif_.get()) == GIF_ERROR)
        return gifReason(gif_->Error);
    return std::nullopt;
}

std::optional<QString> AnimatedGifWriter::addFrame(const QImage& frame) {
    if (frame.size() != size_)
        return Words::tr("кадры анимации должны быть одного размера");
    // The pixels are compared below as 32-bit QRgb values, so a frame in another format is
    // converted first.
    const QImage rgb =
        frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
            ? frame
            : frame.convertToFormat(QImage::Format_RGB32);
    // A null handle marks the first frame: it opens the file and is stored whole, without a
    // transparent index.
    if (!gif_) {
        if (auto failure = start())
            return failure;
        // A deep copy, because rgb may share its pixels with the caller's frame and previous_ must
        // outlast that.
        previous_ = rgb.convertToFormat(QImage::Format_RGB32).copy();
        if (previous_.isNull())
            return Words::tr("не хватает памяти");
        return putFrame(previous_, {0, 0}, false);
    }

    QRect rect = changedRect(rgb, previous_);
    if (rect.isEmpty()) {
        // Nothing changed: one see-through pixel keeps the frame and its time.
        QImage still(1, 1, QImage::Format_ARGB32);
        // Alpha 0 is the same mark that unchanged pixels get in the loop below.
        still.fill(0);
        return putFrame(still, {0, 0}, true);
    }
    QImage part(rect.size(), QImage::Format_ARGB32);
    if (part.isNull())
        return Words::tr("не хватает памяти");
    for (int y = 0; y < rect.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(rgb.constScanLine(rect.y() + y)) + rect.x();
        auto* before = reinterpret_cast<QRgb*>(previous_.scanLine(rect.y() + y)) + rect.x();
        auto* out = reinterpret_cast<QRgb*>(part.scanLine(y));
        // If only the outer two of three pixels in a row changed, they are stored opaque and the
        // middle one becomes 0, so the earlier frame shows through.
        for (int x = 0; x < rect.width(); ++x)
            out[x] = ((now[x] ^ before[x]) & RGB_MASK) == 0 ? 0 : (now[x] | ~RGB_MASK);
        // Done only after the row is compared, which needs the old pixels. Copying the rectangle
        // is enough, since outside it both pictures already agree in colour.
        std::memcpy(before, now, static_cast<std::size_t>(rect.width()) * sizeof(QRgb));
    }
    return putFrame(part, rect.topLeft(), true);
}

// Writes one image in the order the format needs: graphics control extension, image descriptor
// with its own palette, then the rows from top to bottom. Needs an open gif_.
std::optional<QString> AnimatedGifWriter::putFrame(const QImage& pixels, QPoint at,
                                                   bool transparency) {
    const std::optional<int> transparent =
        transparency ? std::optional<int>(unchangedIndex) : std::nullopt;
    const std::optional<IndexedPicture> picture = indexPicture(pixels, transparent);
    if (!picture)
        return Words::tr("не хватает памяти");
    // With transparency the count is at least 1, so that the transparent index lies inside the map
    // even if the palette is empty.
    const int entries =
        std::max(static_cast<int>(picture->palette.size()), transparent ? *transparent + 1 : 0);
    // The map is rounded up to a power of two: 5 entries take a map of 8.
    const GifColourMap map = gifColourMap(picture->palette, gifMapSize(entries));
    if (!map)
        return Words::tr("не хватает памяти");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT; // the next frame is drawn over this one
    control.DelayTime = delay_;
    control.TransparentColor = transparent ? *transparent : NO_TRANSPARENT_COLOR;
    std::array<GifByteType, 4> extension{};
    const int length = EGifGCBToExtension(&control, extension.data());
    // The control extension applies to the image that follows it, so it goes first. giflib copies
    // the colour map, which may therefore be freed when this method returns.
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, length, extension.data()) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_.get(), at.x(), at.y(), picture->width, picture->height, false,
                         map.get()) == GIF_ERROR)
        return gifReason(gif_->Error);
    for (int y = 0; y < picture->height; ++y) {
        // EGifPutLine takes a non-const pointer, hence the cast. The indices have no padding
        // between rows, so row y starts at y * width.
        auto* row = const_cast<GifByteType*>(picture->indices.data() +
                                             static_cast<std::size_t>(y) * picture->width);
        if (EGifPutLine(gif_.get(), row, picture->width) == GIF_ERROR)
            return gifReason(gif_->Error);
    }
    return std::nullopt;
}

std::optional<QString> AnimatedGifWriter::finish() {
    if (!gif_)
        return Words::tr("в анимации нет ни одного кадра");
    // The handle is released into the closing call, which leaves gif_ null and keeps the
    // destructor from closing it a second time.
    int error = 0;
    // Closing writes the trailer; the handle is freed whatever the outcome.
    if (EGifCloseFile(gif_.release(), &error) == GIF_ERROR)
        return gifReason(error);
    return std::nullopt;
}

} // namespace vyuneta
