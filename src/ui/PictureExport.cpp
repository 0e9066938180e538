// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureExport.h"

#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "pictures/PictureWriter.h"
#include "services/PicturePrinter.h"

#include <QDateTime>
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
    settings.filters = nameFilters(QStringLiteral(
        "JPEG Filter|*.jpg|Формат GIF|*.gif|Точечный рисунок Windows|*.bmp|Метафайлы|*.wmf"));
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
    const QString path = dialogs_.chooseSaveFile(pictureChooserSettings());
    if (path.isEmpty())
        return;
    // The name is taken exactly as given: its extension alone picks the format, whichever file
    // type was selected in the chooser, and none is added. SVG and PDF draw the record of the
    // plots in the picture.
    QImage image = picture();
    if (drawnWith_)
        attachPictureSettings(image, pictureFormatFor(path), drawnWith_());
    const PictureInfo info =
        drawnWith_ ? pictureInfo(drawnWith_(), {}, QDateTime::currentDateTimeUtc()) : PictureInfo{};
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
