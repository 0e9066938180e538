// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/Gallery.h"

#include "engine/ImageSurface.h"
#include "pictures/PictureWriter.h"
#include "renderer/CurveRender.h"
#include "renderer/ModelSource.h"
#include "renderer/Progress.h"
#include "renderer/RenderOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vyuneta {

namespace {

constexpr int thumbWidth = 200;
constexpr int thumbHeight = 150;
constexpr int gap = 12;
constexpr int maxColumns = 5;
constexpr int fontPixels = 13;
constexpr int maxNameBytes = 200;

// Installed by fonts-dejavu-core and fonts-liberation2, both with Cyrillic letters.
const QStringList fontFiles{
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
};

bool isReservedDeviceName(const QString& stem) {
    static const QStringList names{"CON", "PRN", "AUX", "NUL"};
    const QString upper = stem.toUpper();
    if (names.contains(upper))
        return true;
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")) &&
           upper[3] >= u'0' && upper[3] <= u'9';
}

// The name made safe, before clashes are settled.
QString safeStem(const QString& name) {
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    for (const QChar c : name.normalized(QString::NormalizationForm_C)) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f ||
                             c.category() == QChar::Other_Control ||
                             c.category() == QChar::Other_Format;
        stem += (control || reserved.contains(c)) ? u'_' : c;
    }
    // Windows drops dots and blanks at the end of a name; a leading dot hides a file.
    while (!stem.isEmpty() && (stem.endsWith(u'.') || stem.endsWith(u' ')))
        stem.chop(1);
    while (stem.startsWith(u'.') || stem.startsWith(u' '))
        stem.remove(0, 1);
    if (stem.isEmpty())
        stem = QStringLiteral("model");
    const QString device = stem.section(u'.', 0, 0).trimmed();
    if (isReservedDeviceName(device))
        stem.prepend(u'_');
    while (stem.toUtf8().size() > maxNameBytes)
        stem.chop(1);
    return stem;
}

// How two names compare on a file system that ignores letter case and the Unicode form.
QString foldedName(const QString& name) {
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

} // namespace

QStringList galleryFileNames(const QStringList& modelNames, const QString& suffix) {
    QSet<QString> taken{foldedName(QStringLiteral("index.png"))};
    QStringList result;
    for (const QString& name : modelNames) {
        const QString stem = safeStem(name);
        QString file = stem + u'.' + suffix;
        for (int n = 2; taken.contains(foldedName(file)); ++n)
            file = QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(suffix);
        taken.insert(foldedName(file));
        result.append(file);
    }
    return result;
}

QFont galleryFont() {
    for (const QString& path : fontFiles) {
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        if (!families.isEmpty()) {
            QFont font(families.first());
            font.setPixelSize(fontPixels);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(fontPixels);
    return font;
}

QImage galleryThumbnail(const QImage& picture, QRgb background) {
    const QSize size = picture.size()
                           .scaled(QSize(thumbWidth, thumbHeight), Qt::KeepAspectRatio)
                           .expandedTo({1, 1});
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage thumb(size, QImage::Format_RGB32);
    if (source.isNull() || thumb.isNull())
        return {};
    const auto distance = [background](QRgb c) {
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
               std::abs(qBlue(c) - qBlue(background));
    };
    // Each pixel of the thumbnail takes the pixel of its block that stands out most from the
    // background, so that a curve of one pixel's width stays visible when scaled down.
    for (int ty = 0; ty < size.height(); ++ty) {
        const int y0 = ty * source.height() / size.height();
        const int y1 = std::max(y0 + 1, (ty + 1) * source.height() / size.height());
        auto* out = reinterpret_cast<QRgb*>(thumb.scanLine(ty));
        for (int tx = 0; tx < size.width(); ++tx) {
            const int x0 = tx * source.width() / size.width();
            const int x1 = std::max(x0 + 1, (tx + 1) * source.width() / size.width());
            QRgb best = background;
            int bestDistance = -1;
            for (int y = y0; y < y1; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
                for (int x = x0; x < x1; ++x) {
                    const int d = distance(line[x]);
                    if (d > bestDistance) {
                        bestDistance = d;
                        best = line[x];
                    }
                }
            }
            out[tx] = best | ~RGB_MASK;
        }
    }
    return thumb;
}

QImage contactSheet(const QList<QImage>& thumbnails, const QStringList& names, const QFont& font) {
    const int count = static_cast<int>(thumbnails.size());
    const int columns = std::clamp(count, 1, maxColumns);
    const int rows = std::max(1, (count + columns - 1) / columns);
    const QFontMetrics metrics(font);
    const int labelHeight = metrics.height() + gap / 2;
    const int cellWidth = thumbWidth + gap;
    const int cellHeight = thumbHeight + labelHeight + gap;
    QImage sheet(columns * cellWidth + gap, rows * cellHeight + gap, QImage::Format_RGB32);
    if (sheet.isNull())
        return sheet;
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < count; ++i) {
        const QPoint cell(gap + (i % columns) * cellWidth, gap + (i / columns) * cellHeight);
        const QImage& thumb = thumbnails[i];
        const QPoint at =
            cell + QPoint((thumbWidth - thumb.width()) / 2, (thumbHeight - thumb.height()) / 2);
        painter.drawImage(at, thumb);
        const QRect label(cell.x(), cell.y() + thumbHeight + gap / 4, thumbWidth, labelHeight);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(names.value(i), Qt::ElideRight, thumbWidth));
    }
    return sheet;
}

std::optional<QString> writeGallery(const QStringList& arguments, const RenderOptions& options,
                                    Progress* progress) {
    const ModelList list = readModelList(options.modelsPath);
    if (!list.error.isEmpty())
        return list.error;
    const QDir dir(options.galleryDir);
    if (!QDir().mkpath(options.galleryDir))
        return QStringLiteral("не удалось создать папку «%1»")
            .arg(QDir::toNativeSeparators(options.galleryDir));
    QStringList names;
    for (const ModelRow& model : list.models)
        names.append(model.modelName);
    const QStringList files = galleryFileNames(names, options.gallerySuffix);

    QList<QImage> thumbnails;
    for (int row = 0; row < names.size(); ++row) {
        const RenderOptionsResult parsed = parseRenderOptions(arguments, GalleryModel{row});
        if (!parsed.options)
            return parsed.error.message;
        const RenderOptions& one = *parsed.options;
        QImage picture = renderCurve(one);
        if (picture.isNull())
            return QStringLiteral("не хватает памяти для картинки %1x%2")
                .arg(one.width)
                .arg(one.height);
        const QString path = dir.filePath(files[row]);
        attachPictureSettings(picture, pictureFormatFor(path), pictureSettingsOf(one));
        const PictureWriteResult written = writePicture(picture, path, one.gif);
        if (!written.ok)
            return written.error;
        thumbnails.append(galleryThumbnail(picture, ImageSurface::toQRgb(one.background)));
        if (progress)
            progress->update(static_cast<double>(row + 1) / static_cast<double>(names.size() + 1));
    }
    const QImage sheet = contactSheet(thumbnails, names, galleryFont());
    const PictureWriteResult written =
        writePicture(sheet, dir.filePath(QStringLiteral("index.png")));
    if (!written.ok)
        return written.error;
    return std::nullopt;
}

} // namespace vyuneta
