// Draws a curve without a window, with the same plot routine and surface as the program, and
// writes the picture to a file and, on request, the drawn points to the standard output.

#include "files/SafeFile.h"
#include "pictures/PictureWriter.h"
#include "tools/CurveRender.h"
#include "tools/RenderOptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace {

// Exit statuses: 2 for a bad command line, 1 for a failure while rendering or writing.
constexpr int badUsage = 2;
constexpr int failed = 1;

void complain(const QString& message) {
    std::fprintf(stderr, "vyuneta-render: %s\n", message.toUtf8().constData());
}

const char outOfMemory[] = "vyuneta-render: не хватает памяти, чтобы нарисовать и записать "
                           "картинку; уменьшите --size\n";

// An allocation that fails on any thread, where nothing catches it, ends the run with the same
// words instead of an abort.
[[noreturn]] void onUncaught() {
    bool memory = false;
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        memory = true;
    } catch (...) {
    }
    const char* text = memory ? outOfMemory : "vyuneta-render: внутренняя ошибка\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
    std::_Exit(failed);
}

int run(int argc, char* argv[]) {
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
    const QImage picture = vyuneta::renderCurve(options, printPoint);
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

    if (vyuneta::writesToStandardOutput(options)) {
        const vyuneta::EncodedPicture encoded =
            vyuneta::encodePicture(picture, vyuneta::outputFormat(options), options.gif);
        const std::optional<QString> failure =
            encoded.failure ? encoded.failure
                            : vyuneta::SafeFile().writeInto(STDOUT_FILENO, encoded.bytes);
        if (failure) {
            complain(QStringLiteral("Не удалось вывести картинку в стандартный вывод: %1.")
                         .arg(*failure));
            return failed;
        }
    } else if (!options.outputPath.isEmpty()) {
        const vyuneta::PictureWriteResult written = vyuneta::writePicture(
            picture, options.outputPath, options.gif, vyuneta::outputFormat(options));
        if (!written.ok) {
            complain(written.error);
            return failed;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    std::set_terminate(onUncaught);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory, stderr);
        return failed;
    }
}
