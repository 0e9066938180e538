// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/PicturePrinter.h"

#include <QRectF>
#include <QString>

class QSize;
class QSizeF;

namespace vyuneta {

// Where a picture goes on the page, in printer pixels from the top-left corner of the printable
// area: at the size it has on the screen (its pixels at its own resolution), scaled down,
// keeping its proportions, only where that is larger than the printable area.
QRectF printedRect(const QSize& pixels, const QSizeF& pictureDpi, const QSizeF& printerDpi,
                   const QSizeF& printable);

// Prints on the system's default CUPS printer, or into a PDF file in its place: Qt Print Support
// makes the page, in the printer's page layout. The picture's resolution is its dots per metre,
// 96 dpi where it has none. One job of one page per call, without a dialog.
class QtPrinter final : public PicturePrinter {
public:
    // The system's default printer, looked up afresh for every print.
    QtPrinter() = default;
    // A PDF file in place of a printer.
    explicit QtPrinter(QString pdfPath) : pdfPath_(std::move(pdfPath)) {}

    Outcome<> print(const QImage& picture) override;

private:
    QString pdfPath_;
};

} // namespace vyuneta
