// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/Gallery.h"

#include "curve/Words.h"
#include "engine/ImageSurface.h"
#include "files/FileFailureText.h"
#include "files/FileName.h"
#include "files/SafeFile.h"
#include "pictures/PictureWriter.h"
#include "renderer/CurveRender.h"
#include "renderer/ModelSource.h"
#include "renderer/Progress.h"
#include "renderer/RenderCommandLine.h"
#include "renderer/RenderOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <sys/stat.h>

namespace vyuneta {

namespace {

// Turns a list of models into a folder of pictures plus one contact sheet of thumbnails. Writing a
// gallery runs in a fixed order: the model list is read, each model's options are parsed, the
// folder is made, file names are planned for the whole list, and only then is each model drawn,
// written and shrunk to a thumbnail; the sheet comes last. Planning settles clashes between
// models, while GalleryFiles settles clashes with what the folder already holds. Both compare
// names in folded form, so "Rose.png" and "rose.png" count as one name.
constexpr int thumbWidth = 200;
constexpr int thumbHeight = 150;
constexpr int gap = 12;
constexpr int maxColumns = 5;
constexpr int fontPixels = 13;
// Counts UTF-8 bytes, not characters: a Cyrillic letter takes two, so such a name is cut after 100
// letters. It limits the stem alone; a "-2" and the extension come on top.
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
    // Matches COM0 to COM9 and LPT0 to LPT9. The length test comes first, so that upper[3] exists
    // when it is read and a longer word such as "COMET" passes unchanged.
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")) &&
           upper[3] >= u'0' && upper[3] <= u'9';
}

// The name made safe, before clashes are settled.
QString safeStem(const QString& name) {
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString stem;
    // The composed form is taken first, so that the byte count below measures the name as it will
    // be written.
    for (const QChar c : name.normalized(QString::NormalizationForm_C)) {
        // Format characters are invisible, such as a zero-width joiner or a direction mark; two
        // names differing only in them would look alike in a folder. Each one becomes "_" rather
        // than vanishing.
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
    // Reached for an empty name or one made only of dots and blanks, such as "...". Several such
    // models all get "model" here, and the caller numbers them.
    if (stem.isEmpty())
        stem = QStringLiteral("model");
    // Windows reserves a device name whatever extension follows, so only the part before the first
    // dot is compared: "con.old" gives "con" and becomes "_con.old".
    const QString device = stem.section(u'.', 0, 0).trimmed();
    if (isReservedDeviceName(device))
        stem.prepend(u'_');
    // Runs after the "_" is prepended, so that character is counted too.
    while (stem.toUtf8().size() > maxNameBytes)
        stem.chop(1);
    return stem;
}

// How two names compare on a file system that ignores letter case and the Unicode form.
QString foldedName(const QString& name) {
    // Composing first makes "é" typed as one character equal to "e" with a combining accent; case
    // folding then removes the difference between capital and small letters. The result serves for
    // comparison only and is never used as a file name.
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// mkdir -p, with the folder's name as the bytes given.
std::optional<QString> makeFolders(const QString& path) {
    const QByteArray bytes = fileNameBytes(path);
    // The search starts at 1 to skip the slash of an absolute path. For "/a/b" the parts made are
    // "/a" and then "/a/b"; no further slash gives end = -1, which stands for the whole path and
    // ends the loop.
    for (qsizetype end = bytes.indexOf('/', 1);; end = bytes.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? bytes : bytes.left(end);
        struct stat status {};
        // An existing folder is accepted, and stat follows links, so a link to a folder is too. If
        // stat itself fails, as on a dangling link, errno holds its reason; if it succeeds on
        // something that is no folder, errno is still EEXIST, which is reported as ENOTDIR.
        if (::mkdir(part.constData(), 0777) != 0 &&
            (errno != EEXIST || ::stat(part.constData(), &status) != 0 || !S_ISDIR(status.st_mode)))
            return fileFailureReason(errno == EEXIST ? ENOTDIR : errno);
        if (end < 0)
            return std::nullopt;
    }
}

const QString sheetName = QStringLiteral("index.png");

// The files of one gallery: the names planned for the models, and each put in place under a
// name that is free, or (with --force) held by a regular file. A name held by anything else,
// or by a file when regular files are kept, goes on with the next "-2", "-3" suffix, as two
// models of one name do, and a note tells the user.
class GalleryFiles {
public:
    GalleryFiles(const QString& folder, const QStringList& planned, SafeFile::InUse inUse)
        : folder_(folder.endsWith(u'/') ? folder : folder + u'/'), inUse_(inUse) {
        taken_.insert(foldedName(sheetName));
        // The whole plan is entered before the first write, so that a picture looking for a free
        // name does not settle on one meant for a later model.
        for (const QString& name : planned)
            taken_.insert(foldedName(name));
    }

    // Puts the image under its planned name or the next free one. Nothing on success, else
    // why not; `written` says in a note what was written elsewhere ("лист записан").
    std::optional<QString> write(const QString& first, const QImage& image, const GifOptions& gif,
                                 const QString& written, QStringList& notes) {
        // Only the last extension is split off: "a.b.png" gives the stem "a.b", and its next name
        // is "a.b-2.png".
        const QString suffix = QFileInfo(first).suffix();
        const QString stem = first.chopped(suffix.size() + 1);
        // Encoded once, before the search for a name. The retries keep the extension, so the same
        // bytes fit whichever name is taken in the end.
        const Outcome<QByteArray> encoded = encodePicture(image, pictureFormatFor(first), gif);
        if (!encoded)
            return pictureWriteError(folder_ + first, encoded.failure().text);
        QString name = first;
        // The file system decides whether a name is free, by the attempt to write it, rather than
        // by a check beforehand. An error ends the search; a name that is merely held moves it on.
        for (int n = 2;; ++n) {
            const Outcome<SafeFile::Placed> placed =
                SafeFile().writeNew(folder_ + name, *encoded, inUse_);
            if (!placed)
                return pictureWriteError(folder_ + name, fileFailureText(placed.failure()));
            if (*placed == SafeFile::Placed::Written)
                break;
            if (n > maxSuffix)
                return pictureWriteError(folder_ + first,
                                         Words::tr("все имена до «%1-%2.%3» заняты")
                                             .arg(stem)
                                             .arg(maxSuffix)
                                             .arg(suffix));
            // Passes over names already planned or used without touching the disk. If "rose.png"
            // is held in the folder and "rose-2.png" is planned for another model, n goes from 2
            // to 3 and "rose-3.png" is tried next.
            do {
                name = QStringLiteral("%1-%2.%3").arg(stem).arg(n).arg(suffix);
            } while (taken_.contains(foldedName(name)) && ++n <= maxSuffix);
        }
        taken_.insert(foldedName(name));
        if (name != first)
            notes.append(Words::tr("«%1» уже есть в папке и не заменён: %2 в «%3»")
                             .arg(first, written, name));
        return std::nullopt;
    }

private:
    static constexpr int maxSuffix = 9999;
    QString folder_;
    SafeFile::InUse inUse_;
    QSet<QString> taken_;
};

} // namespace

// Each name is tried plain first and numbered from 2 on a clash: "Rose", "rose", "rose-2" with the
// suffix "png" give "Rose.png", "rose-2.png", "rose-2-2.png". The result has one entry per model
// in the same order, which writeGallery relies on when it indexes by row.
QStringList galleryFileNames(const QStringList& modelNames, const QString& suffix) {
    // The sheet's name is taken from the start, so a model called "Index" becomes "Index-2.png".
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
        // A negative id means the file is missing or unreadable; the next file is then tried.
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        if (!families.isEmpty()) {
            QFont font(families.first());
            // Set in pixels, not points, so that the label size does not depend on the screen's
            // resolution.
            font.setPixelSize(fontPixels);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(fontPixels);
    return font;
}

QImage galleryThumbnail(const QImage& picture, QRgb background) {
    // The shape is kept and smaller pictures are enlarged. A very flat one would round to nothing,
    // as 2000x1 gives 200x0, so each side is held to at least 1.
    const QSize size = picture.size()
                           .scaled(QSize(thumbWidth, thumbHeight), Qt::KeepAspectRatio)
                           .expandedTo({1, 1});
    // Alpha is dropped here. Pixels that renderCurve made transparent kept the background's
    // colour, so they still compare as background.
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
        // When a picture is enlarged, a block can come out empty: with 75 rows stretched to 150,
        // row 0 would span 0 to 0. The minimum of one row prevents that.
        const int y1 = std::max(y0 + 1, (ty + 1) * source.height() / size.height());
        auto* out = reinterpret_cast<QRgb*>(thumb.scanLine(ty));
        for (int tx = 0; tx < size.width(); ++tx) {
            const int x0 = tx * source.width() / size.width();
            const int x1 = std::max(x0 + 1, (tx + 1) * source.width() / size.width());
            QRgb best = background;
            // Below any real distance, so the first pixel of the block is always taken; on a tie
            // the earlier pixel stays.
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
    // Seven thumbnails give 5 columns and (7 + 4) / 5 = 2 rows. With none, the lower bounds leave
    // one blank cell and keep the division away from zero.
    const int columns = std::clamp(count, 1, maxColumns);
    const int rows = std::max(1, (count + columns - 1) / columns);
    const QFontMetrics metrics(font);
    const int labelHeight = metrics.height() + gap / 2;
    const int cellWidth = thumbWidth + gap;
    const int cellHeight = thumbHeight + labelHeight + gap;
    // Each cell carries the gap on its right and below; the extra gap supplies the left and top
    // margins. Five columns are 5 * 212 + 12 = 1072 pixels wide.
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
        // Centres the thumbnail in its cell, as it may be smaller than 200x150 on one side.
        const QPoint at =
            cell + QPoint((thumbWidth - thumb.width()) / 2, (thumbHeight - thumb.height()) / 2);
        painter.drawImage(at, thumb);
        const QRect label(cell.x(), cell.y() + thumbHeight + gap / 4, thumbWidth, labelHeight);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(names.value(i), Qt::ElideRight, thumbWidth));
    }
    return sheet;
}

Outcome<> writeGallery(const QStringList& arguments, const RenderOptions& options,
                       QStringList& notes, Progress* progress) {
    const auto failed = [&options](const QString& text) {
        return Failure{FailureKind::Failed, options.galleryDir, text};
    };
    const Outcome<ModelList> read = readModelList(options.modelsPath);
    if (!read)
        return Failure{FailureKind::Refused, options.modelsPath,
                       QStringLiteral("--gallery: %1").arg(read.failure().text)};
    const ModelList& list = *read;
    // Every model's settings are read and checked before anything is drawn, so that a model
    // that cannot be drawn stops the run at once rather than half-way.
    QList<RenderOptions> each;
    for (int row = 0; row < list.models.size(); ++row) {
        // The same arguments are parsed again for each row, so options placed after --gallery
        // change every model's own settings.
        const Outcome<RenderOptions> parsed = parseRenderOptions(arguments, GalleryModel{row});
        if (!parsed)
            return parsed.failure();
        each.append(*parsed);
    }
    // Comes after the parsing, so that refused settings leave no folder behind.
    if (const std::optional<QString> failure = makeFolders(options.galleryDir))
        return failed(Words::tr("не удалось создать папку «%1»: %2")
                          .arg(QDir::toNativeSeparators(options.galleryDir), *failure));
    QStringList names;
    for (const ModelRow& model : list.models)
        names.append(model.modelName);
    const QStringList planned = galleryFileNames(names, options.gallerySuffix);
    GalleryFiles files(options.galleryDir, planned,
                       options.force ? SafeFile::InUse::ReplaceRegular : SafeFile::InUse::Keep);

    QList<QImage> thumbnails;
    for (int row = 0; row < names.size(); ++row) {
        const RenderOptions& one = each[row];
        QImage picture = renderCurve(one);
        if (picture.isNull())
            return failed(
                Words::tr("не хватает памяти для картинки %1x%2").arg(one.width).arg(one.height));
        // Must precede the write, which encodes the picture together with the settings attached to
        // it.
        attachPictureSettings(picture, pictureFormatFor(planned[row]), pictureSettingsOf(one));
        if (const std::optional<QString> failure =
                files.write(planned[row], picture, one.gif,
                            Words::tr("картинка модели «%1» записана").arg(names[row]), notes))
            return failed(*failure);
        // Only the thumbnail outlives the pass, so at most one full-size picture is held at a
        // time.
        thumbnails.append(galleryThumbnail(picture, ImageSurface::toQRgb(one.background)));
        // The sheet counts as one more share: with four models the last update is 4 / 5.
        if (progress)
            progress->update(static_cast<double>(row + 1) / static_cast<double>(names.size() + 1));
    }
    const QImage sheet = contactSheet(thumbnails, names, galleryFont());
    // Goes through the same search for a free name, so without --force a second run into the
    // folder writes "index-2.png".
    if (const std::optional<QString> failure =
            files.write(sheetName, sheet, {}, Words::tr("лист записан"), notes))
        return failed(*failure);
    return Done{};
}

} // namespace vyuneta
