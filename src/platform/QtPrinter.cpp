// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrinter.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>
#include <optional>

namespace vyuneta {

namespace {

// Lays a picture out on one PDF page, then leaves the page as a file or hands it to CUPS. Both
// ways go through writePage(), which takes the picture's place and size from printedRect().
// Failures return as values with a text for the user, built by failed() around a short reason.
constexpr double metresPerInch = 0.0254;
constexpr double defaultDpi = 96;

QSizeF resolutionOf(const QImage& picture) {
    const auto dpi = [](int dotsPerMetre) {
        // Each axis has its own resolution: 3780 dots per metre give 3780 * 0.0254, about 96 dpi.
        return dotsPerMetre > 0 ? dotsPerMetre * metresPerInch : defaultDpi;
    };
    return QSizeF(dpi(picture.dotsPerMeterX()), dpi(picture.dotsPerMeterY()));
}

Failure failed(const QString& reason) {
    // The reason stands inside a sentence that ends with its own full stop, so it is passed
    // without one.
    return {
        FailureKind::Failed, {}, QStringLiteral("Не удалось распечатать вьюнету: %1.").arg(reason)};
}

Failure cannotWrite(const QString& path) {
    Failure failure =
        failed(QStringLiteral("не удалось записать файл «%1»").arg(QDir::toNativeSeparators(path)));
    failure.subject = path;
    return failure;
}

// One page holding the picture, as a PDF file in the given page layout.
Outcome<> writePage(const QImage& picture, const QString& path,
                    const std::optional<QPageLayout>& layout) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (layout)
        printer.setPageLayout(*layout);
    printer.setDocName(QStringLiteral("Вьюнета"));
    printer.setFullPage(false); // the painter's origin is the printable area's corner

    QPainter painter;
    if (!painter.begin(&printer))
        return cannotWrite(path);
    const QRectF target = printedRect(picture.size(), resolutionOf(picture),
                                      QSizeF(printer.logicalDpiX(), printer.logicalDpiY()),
                                      QSizeF(printer.width(), printer.height()));
    // Without smooth scaling the pixels stay sharp squares, as on the screen.
    painter.drawImage(target, picture);
    // The PDF is completed only by end(), so its result counts as much as that of begin().
    if (!painter.end())
        return cannotWrite(path);
    return Done{};
}

} // namespace

QRectF printedRect(const QSize& pixels, const QSizeF& pictureDpi, const QSizeF& printerDpi,
                   const QSizeF& printable) {
    // For example, 960x480 pixels at 96 dpi on a 1200 dpi printer come to 12000x6000 printer
    // pixels.
    const QSizeF natural(pixels.width() * printerDpi.width() / pictureDpi.width(),
                         pixels.height() * printerDpi.height() / pictureDpi.height());
    // An empty size would make the divisions below divide by zero.
    if (natural.isEmpty())
        return QRectF(QPointF(0, 0), natural);
    // The 1.0 keeps a small picture from being enlarged. With a printable area of 9000x12000 the
    // example above gives min(1, 0.75, 2) = 0.75, so 9000x4500.
    const double scale =
        std::min({1.0, printable.width() / natural.width(), printable.height() / natural.height()});
    return QRectF(QPointF(0, 0), natural * scale);
}

Outcome<> QtPrinter::print(const QImage& picture) {
    if (picture.isNull())
        return failed(QStringLiteral("картинка пуста"));
    // No printer is asked here, so the page keeps the default layout of QPrinter.
    if (!pdfPath_.isEmpty())
        return writePage(picture, pdfPath_, std::nullopt);

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return failed(QStringLiteral("в системе нет принтера по умолчанию"));

    // Qt's own CUPS printing drops the server's answer to the job. So the page is made here as
    // a PDF in the printer's page layout and handed to CUPS, which says whether it took it.
    QTemporaryFile page(QDir(QDir::tempPath()).filePath(QStringLiteral("vyuneta-XXXXXX.pdf")));
    if (!page.open())
        return failed(
            QStringLiteral("не удалось создать временный файл: %1").arg(page.errorString()));
    // Closing keeps the file and its name, so that writePage() can write to it by path. The file
    // is removed when page goes out of scope, after CUPS has been given it.
    page.close();
    const QPageLayout layout = QPrinter(info, QPrinter::HighResolution).pageLayout();
    if (Outcome<> written = writePage(picture, page.fileName(), layout); !written)
        return written;

    // The result is the job's number, or 0 when the job was not accepted.
    const int job = cupsPrintFile(info.printerName().toUtf8().constData(),
                                  QFile::encodeName(page.fileName()).constData(),
                                  QStringLiteral("Вьюнета").toUtf8().constData(), 0, nullptr);
    if (job == 0) {
        QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
        // The server's text goes into brackets within a sentence, where its own full stop would be
        // out of place.
        if (reason.endsWith(u'.'))
            reason.chop(1);
        return failed(
            QStringLiteral("принтер «%1» не принял задание (%2)").arg(info.printerName(), reason));
    }
    return Done{};
}

} // namespace vyuneta
