// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureExport.h"

#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "pictures/PictureWriter.h"
#include "services/Clipboard.h"
#include "services/PicturePrinter.h"
#include "services/UserSettings.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace vyuneta {

namespace {

constexpr double metresPerInch = 0.0254;

// The record of the plots as a drawing that gives up once stop is set.
class StoppableRecording final : public VectorDrawing {
public:
    StoppableRecording(const PlotRecording& recording, const std::atomic<bool>& stop)
        : recording_(recording), stop_(stop) {}
    int width() const override { return recording_.width(); }
    int height() const override { return recording_.height(); }
    Colour background() const override { return recording_.background(); }
    bool forEachShape(const ShapeSink& sink) const override {
        return recording_.forEachShape(sink, stop_);
    }

private:
    const PlotRecording& recording_;
    const std::atomic<bool>& stop_;
};

// How long a picture may take to encode before the window shows that it is being saved.
constexpr std::chrono::milliseconds quietEncoding{300};

} // namespace

QString pictureFileTypes() {
    std::vector<const PictureFormatEntry*> chosen;
    for (const PictureFormatEntry& entry : pictureFormats())
        chosen.push_back(&entry);
    std::sort(chosen.begin(), chosen.end(),
              [](const auto* a, const auto* b) { return a->chooserPosition < b->chooserPosition; });
    QStringList items;
    for (const PictureFormatEntry* entry : chosen)
        items << QString::fromUtf8(entry->chooserLabel)
              << QStringLiteral("*.") + QString::fromLatin1(entry->extensions.front());
    return items.join(u'|');
}

SaveChooserSettings pictureChooserSettings() {
    SaveChooserSettings settings;
    settings.title = QStringLiteral("Сохранить как графический файл");
    settings.filters = nameFilters(pictureFileTypes());
    settings.selectedFilter = 0;
    settings.defaultSuffix = QString();
    settings.confirmOverwrite = false;
    settings.maxPathLength = 260;
    return settings;
}

namespace {

const QString folderKey = QStringLiteral("pictures/folder");
const QString typeKey = QStringLiteral("pictures/type");

// The pattern of an entry "Description (*.ext)": "*.ext".
QString patternOf(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(u'(');
    return open < 0 ? QString() : filter.mid(open + 1).chopped(1);
}

} // namespace

SaveChooserSettings recalledChooserSettings(SaveChooserSettings settings,
                                            const UserSettings& memory) {
    settings.folder = memory.value(folderKey);
    const QString pattern = memory.value(typeKey);
    for (qsizetype i = 0; i < settings.filters.size(); ++i) {
        if (!pattern.isEmpty() && patternOf(settings.filters.at(i)) == pattern)
            settings.selectedFilter = static_cast<int>(i);
    }
    return settings;
}

void rememberChoice(const QString& path, int filter, const QStringList& filters,
                    UserSettings& memory) {
    memory.setValue(folderKey, QFileInfo(path).absolutePath());
    // The type of the file written, where the list has it: a name typed with its extension
    // picks the type, whichever entry was left selected.
    const QString written = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
    for (const QString& entry : filters) {
        if (patternOf(entry) == written) {
            memory.setValue(typeKey, written);
            return;
        }
    }
    if (filter >= 0 && filter < filters.size())
        memory.setValue(typeKey, patternOf(filters.at(filter)));
}

QMap<QString, QByteArray> clipboardFormats(const QImage& picture, const PlotRecording* recording,
                                           const PictureInfo& info,
                                           std::chrono::milliseconds vectorTime) {
    QMap<QString, QByteArray> formats;
    const EncodedPicture png = encodePicture(picture, PictureFormat::Png, {}, nullptr, info);
    if (!png.failure)
        formats.insert(QStringLiteral("image/png"), png.bytes);
    if (!recording)
        return formats;
    // The shapes are made on a thread of their own, so that they can be given up on in time.
    std::atomic<bool> stop{false};
    const StoppableRecording shapes(*recording, stop);
    std::future<EncodedPicture> svg = std::async(std::launch::async, [&] {
        return encodePicture(picture, PictureFormat::Svg, {}, &shapes, info);
    });
    if (svg.wait_for(vectorTime) != std::future_status::ready)
        stop = true;
    const EncodedPicture encoded = svg.get();
    if (!stop && !encoded.failure)
        formats.insert(QStringLiteral("image/svg+xml"), encoded.bytes);
    return formats;
}

QStringList nameFilters(const QString& fileTypes) {
    const QStringList items = fileTypes.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(items[i], items[i + 1]));
    return filters;
}

QString savedPicturePath(const SaveChoice& choice, const QStringList& filters) {
    const QFileInfo typed(choice.path);
    if (!typed.suffix().isEmpty() || choice.filter < 0 || choice.filter >= filters.size())
        return choice.path;
    // The extension of an entry "Description (*.ext)".
    const QString& entry = filters.at(choice.filter);
    const qsizetype pattern = entry.lastIndexOf(QStringLiteral("(*."));
    if (pattern < 0 || !entry.endsWith(u')'))
        return choice.path;
    const QString extension = entry.mid(pattern + 3).chopped(1);
    return choice.path + (choice.path.endsWith(u'.') ? extension : u'.' + extension);
}

PictureExport::PictureExport(Dialogs& dialogs, PicturePrinter& printer, const ImageSurface& surface,
                             QWidget* window, std::function<PictureSettings()> drawnWith)
    : QObject(window), dialogs_(dialogs), printer_(printer), surface_(surface), window_(window),
      drawnWith_(std::move(drawnWith)) {}

QImage PictureExport::picture() const {
    QImage picture = surface_.Image();
    picture.setDotsPerMeterX(qRound(window_->logicalDpiX() / metresPerInch));
    picture.setDotsPerMeterY(qRound(window_->logicalDpiY() / metresPerInch));
    return picture;
}

void PictureExport::command5Click() {
    SaveChooserSettings settings = pictureChooserSettings();
    if (memory_)
        settings = recalledChooserSettings(settings, *memory_);
    QString path;
    for (;;) {
        const SaveChoice choice = dialogs_.chooseSaveFile(settings);
        if (choice.path.isEmpty())
            return;
        // The extension picks the format; a name typed without one gets that of the type
        // chosen. SVG and PDF draw the record of the plots in the picture.
        path = savedPicturePath(choice, settings.filters);
        if (memory_)
            rememberChoice(path, choice.filter, settings.filters, *memory_);
        // Asked here rather than in the chooser, which cannot know the extension added.
        const QFileInfo target(path);
        if (!(target.exists() || target.isSymLink()) ||
            dialogs_.askYesNoDefaultNo(
                QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(target.fileName()),
                QStringLiteral("Подтвердите")))
            break;
        // No: back to the chooser, with the name as typed, to type another.
        const QFileInfo typed(choice.path);
        settings.folder = typed.absolutePath();
        settings.fileName = typed.fileName();
        settings.selectedFilter = choice.filter;
    }
    QImage image = picture();
    if (drawnWith_)
        attachPictureSettings(image, pictureFormatFor(path), drawnWith_());
    const PictureInfo info =
        drawnWith_ ? pictureInfo(drawnWith_(), {}, pictureCreationTime()) : PictureInfo{};
    // The vector formats make the plots' shapes again, which takes minutes after a long plot:
    // that runs on a thread of its own while the window shows it and offers to stop.
    std::atomic<bool> stop{false};
    std::optional<StoppableRecording> drawing;
    if (surface_.recording())
        drawing.emplace(*surface_.recording(), stop);
    const PictureFormat format = pictureFormatFor(path);
    std::future<EncodedPicture> encoding = std::async(std::launch::async, [&] {
        return encodePicture(image, format, {}, drawing ? &*drawing : nullptr, info);
    });
    if (encoding.wait_for(quietEncoding) != std::future_status::ready) {
        saving_ = true;
        waitForEncoding(encoding, stop);
        saving_ = false;
        emit savingEnded();
    }
    const EncodedPicture encoded = encoding.get();
    if (stop)
        return; // stopped by the user, who knows that nothing was written
    const PictureWriteResult written =
        encoded.failure ? PictureWriteResult{false, pictureWriteError(path, *encoded.failure)}
                        : writePictureFile(path, encoded.bytes);
    if (!written.ok)
        dialogs_.showError(written.error, QStringLiteral("Сохранение изображения"));
}

void PictureExport::waitForEncoding(const std::future<EncodedPicture>& encoding,
                                    std::atomic<bool>& stop) {
    QProgressDialog progress(QStringLiteral("Сохранение изображения…"), QStringLiteral("Стоп"), 0,
                             0, window_);
    progress.setWindowTitle(QStringLiteral("Сохранение изображения"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAccessibleName(QStringLiteral("Сохранение изображения"));
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&encoding, &loop] {
        if (encoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    // The button, and Escape, which reaches the box either as its shortcut or as a key.
    connect(&progress, &QProgressDialog::canceled, &loop, [&stop] { stop = true; });
    connect(&progress, &QDialog::rejected, &loop, [&stop] { stop = true; });
    progress.show();
    poll.start(20);
    loop.exec();
}

void PictureExport::copyPicture(Clipboard& clipboard) {
    QImage image = picture();
    if (drawnWith_)
        attachPictureSettings(image, PictureFormat::Png, drawnWith_());
    const PictureInfo info =
        drawnWith_ ? pictureInfo(drawnWith_(), {}, pictureCreationTime()) : PictureInfo{};
    clipboard.put(clipboardFormats(image, surface_.recording(), info, quietEncoding));
}

void PictureExport::command6Click() {
    if (const std::optional<QString> failure = printer_.print(picture()))
        dialogs_.showError(*failure, QStringLiteral("Печать вьюнеты"));
}

} // namespace vyuneta
