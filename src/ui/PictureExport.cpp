// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureExport.h"

#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "pictures/PictureWriter.h"
#include "services/PicturePrinter.h"

#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <QtMath>

namespace vyuneta {

namespace {

constexpr double metresPerInch = 0.0254;

} // namespace

SaveChooserSettings pictureChooserSettings() {
    SaveChooserSettings settings;
    settings.title = QStringLiteral("Сохранить как графический файл");
    // The four stored types, then the other formats the program writes.
    settings.filters = nameFilters(QStringLiteral(
        "JPEG Filter|*.jpg|Формат GIF|*.gif|Точечный рисунок Windows|*.bmp|Метафайлы|*.wmf|"
        "Рисунок PNG|*.png|Векторный рисунок SVG|*.svg|Документ PDF|*.pdf"));
    settings.selectedFilter = 0;
    settings.defaultSuffix = QString();
    settings.confirmOverwrite = false;
    settings.maxPathLength = 260;
    return settings;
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
    const SaveChooserSettings settings = pictureChooserSettings();
    const SaveChoice choice = dialogs_.chooseSaveFile(settings);
    if (choice.path.isEmpty())
        return;
    // The extension picks the format; a name typed without one gets that of the type chosen.
    // SVG and PDF draw the record of the plots in the picture.
    const QString path = savedPicturePath(choice, settings.filters);
    // Asked here rather than in the chooser, which cannot know the extension added.
    const QFileInfo target(path);
    if ((target.exists() || target.isSymLink()) &&
        !dialogs_.askYesNoDefaultNo(
            QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(target.fileName()),
            QStringLiteral("Подтвердите")))
        return;
    QImage image = picture();
    if (drawnWith_)
        attachPictureSettings(image, pictureFormatFor(path), drawnWith_());
    const PictureInfo info =
        drawnWith_ ? pictureInfo(drawnWith_(), {}, pictureCreationTime()) : PictureInfo{};
    const PictureWriteResult written =
        writePicture(image, path, {}, surface_.recording(), std::nullopt, info);
    if (!written.ok)
        dialogs_.showError(written.error, QStringLiteral("Сохранение изображения"));
}

void PictureExport::command6Click() {
    if (const std::optional<QString> failure = printer_.print(picture()))
        dialogs_.showError(*failure, QStringLiteral("Печать вьюнеты"));
}

} // namespace vyuneta
