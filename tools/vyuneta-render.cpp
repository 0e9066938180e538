// Draws a curve without a window, with the same plot routine and surface as the program, and
// writes the picture to a file and, on request, the drawn points to the standard output.

#include "engine/PlotRecording.h"
#include "pictures/PictureWriter.h"
#include "tools/CurveRender.h"
#include "tools/RenderOptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Exit statuses: 2 for a bad command line, 1 for a failure while rendering or writing.
constexpr int badUsage = 2;
constexpr int failed = 1;

void complain(const QString& message) {
    std::fprintf(stderr, "vyuneta-render: %s\n", message.toUtf8().constData());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const vyuneta::RenderOptionsResult parsed =
        vyuneta::parseRenderOptions(QCoreApplication::arguments().mid(1));
    if (!parsed.options) {
        complain(parsed.error.message);
        return badUsage;
    }
    const vyuneta::RenderOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(vyuneta::renderUsage().toUtf8().constData(), stdout);
        return 0;
    }

    std::function<void(vyuneta::SurfacePoint)> printPoint;
    if (options.printPoints) {
        printPoint = [](vyuneta::SurfacePoint p) {
            const QByteArray line = vyuneta::pointLine(p);
            std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        };
    }
    // Only a vector picture needs the record of the plot.
    std::unique_ptr<vyuneta::PlotRecording> drawing;
    const bool vector = !options.outputPath.isEmpty() &&
                        vyuneta::isVectorFormat(vyuneta::pictureFormatFor(options.outputPath));
    const QImage picture = vyuneta::renderCurve(options, printPoint, vector ? &drawing : nullptr);
    if (picture.isNull()) {
        complain(QStringLiteral("не хватает памяти для картинки %1x%2")
                     .arg(options.width)
                     .arg(options.height));
        return failed;
    }
    if (options.printPoints && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        complain(QStringLiteral("не удалось вывести точки: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return failed;
    }

    if (!options.outputPath.isEmpty()) {
        const vyuneta::PictureWriteResult written =
            vyuneta::writePicture(picture, options.outputPath, options.gif, drawing.get());
        if (!written.ok) {
            complain(written.error);
            return failed;
        }
    }
    return 0;
}
