#include "platform/QtPrinter.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vyuneta {

std::optional<QString> QtPrinter::print(const QImage& picture) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return QStringLiteral(
            "Не удалось распечатать вьюнету: в системе нет принтера по умолчанию.");
    QPrinter printer(info, QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Не удалось распечатать вьюнету: принтер «%1» не принял задание.")
            .arg(info.printerName());
    painter.drawImage(QPointF(0, 0), picture);
    if (!painter.end())
        return QStringLiteral("Не удалось распечатать вьюнету на принтере «%1».")
            .arg(info.printerName());
    return std::nullopt;
}

} // namespace vyuneta
