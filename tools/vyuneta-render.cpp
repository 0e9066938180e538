// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a curve without a window, with the same plot routine and surface as the program, and
// writes the picture to a file and, on request, the drawn points to the standard output.

#include "curve/Clock.h"
#include "curve/PlotRoutine.h"
#include "curve/ProgramVersion.h"
#include "curve/Words.h"
#include "engine/PlotRecording.h"
#include "files/FileFailureText.h"
#include "files/FileName.h"
#include "files/SafeFile.h"
#include "pictures/PictureWriter.h"
#include "pictures/VectorPaths.h"
#include "renderer/Animation.h"
#include "renderer/CurveRender.h"
#include "renderer/EndingSignals.h"
#include "renderer/Gallery.h"
#include "renderer/HelpText.h"
#include "renderer/MessageStyle.h"
#include "renderer/ModelSource.h"
#include "renderer/Progress.h"
#include "renderer/RenderCommandLine.h"
#include "renderer/RenderLanguage.h"
#include "renderer/RenderOptions.h"
#include "renderer/TerminalText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QStringEncoder>
#include <QStringList>
#include <QTranslator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Exit statuses: 2 for a bad command line, 1 for a failure while rendering or writing.
constexpr int badUsage = 2;
constexpr int failed = 1;

// A file name in the message that is not UTF-8 shows with replacement characters, and control
// characters of a model name in it are written out; its own line breaks stay.
void complain(const QString& message) {
    QStringList lines = vyuneta::inMessageStyle(vyuneta::shownFileName(message)).split(u'\n');
    for (QString& line : lines)
        line = vyuneta::withControlsEscaped(line);
    std::fprintf(stderr, "vyuneta-render: %s\n", lines.join(u'\n').toUtf8().constData());
}

// Tells the failure and gives the exit status of its kind.
int ended(const vyuneta::Failure& failure) {
    complain(failure.text);
    return failure.kind == vyuneta::FailureKind::Refused ? badUsage : failed;
}

// The contact sheet of a gallery writes text, which needs a GUI application and its fonts; with
// no display, the offscreen platform serves. Every other run needs no more than the core.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gallery") == 0 ||
            std::strncmp(argv[i], "--gallery=", 10) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Its start warns where no runtime folder is set, which the offscreen platform
            // does not use; that would only stand between a script and the real messages.
            const QtMessageHandler previous =
                qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            auto app = std::make_unique<QGuiApplication>(argc, argv);
            qInstallMessageHandler(previous);
            return app;
        }
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

// The width of the terminal that standard output is, else the width --help has in a file.
int helpColumns() {
    winsize size{};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col > 0)
        return size.ws_col;
    return vyuneta::defaultHelpColumns;
}

int print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : failed;
}

// The names one a line, in the encoding of the terminal's locale.
int listModels(const vyuneta::RenderOptions& options) {
    const vyuneta::Outcome<vyuneta::ModelList> read = vyuneta::readModelList(options.modelsPath);
    if (!read) {
        complain(QStringLiteral("--list-models: %1").arg(read.failure().text));
        return badUsage;
    }
    const vyuneta::ModelList& list = *read;
    // What was read is listed, as the window shows it, and the user learns that more was there.
    if (!list.cutShort.isEmpty())
        complain(list.cutShort);
    // Qt takes every Unix locale for UTF-8; the locale's own character set is the terminal's.
    QStringEncoder encode(nl_langinfo(CODESET));
    if (!encode.isValid())
        encode = QStringEncoder(QStringConverter::Utf8);
    for (const vyuneta::ModelRow& model : list.models) {
        // A name is drawn from a file that anyone may have written: its control characters
        // are shown, never sent to the terminal.
        QByteArray line = encode(vyuneta::withControlsEscaped(model.modelName) + u'\n');
        // The converter marks a letter the character set lacks with the control character SUB,
        // which a terminal does not show; a question mark does.
        line.replace('\x1a', '?');
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain(vyuneta::Words::tr("не удалось вывести названия: %1")
                     .arg(vyuneta::fileFailureReason(errno)));
        return failed;
    }
    return 0;
}

// The words of the two failures that can come on any thread, where nothing catches them: made
// once the translation is in place, so that the end itself needs no allocation.
struct FailureWords {
    std::string outOfMemory;
    std::string internalError;
};

const FailureWords& failureWords() {
    static const FailureWords words{
        QStringLiteral("vyuneta-render: %1\n")
            .arg(vyuneta::Words::tr("не хватает памяти, чтобы нарисовать и записать картинку; "
                                    "уменьшите --size"))
            .toStdString(),
        QStringLiteral("vyuneta-render: %1\n")
            .arg(vyuneta::Words::tr("внутренняя ошибка"))
            .toStdString()};
    return words;
}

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
    const std::string& text = memory ? failureWords().outOfMemory : failureWords().internalError;
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text.data(), text.size());
    std::_Exit(failed);
}

int drawGallery(const QStringList& arguments, const vyuneta::RenderOptions& options,
                std::unique_ptr<vyuneta::Progress> progress) {
    QStringList notes;
    const vyuneta::Outcome<> gallery =
        vyuneta::writeGallery(arguments, options, notes, progress.get());
    progress.reset();
    for (const QString& note : notes)
        complain(note);
    if (!notes.isEmpty() && !options.force)
        complain(vyuneta::Words::tr("прежние обычные файлы галерея заменяет с --force"));
    return gallery ? 0 : ended(gallery.failure());
}

int drawAnimation(const vyuneta::RenderOptions& options,
                  std::unique_ptr<vyuneta::Progress> progress) {
    vyuneta::finalPictureFollows();
    const vyuneta::Outcome<> written = vyuneta::writeAnimation(options, progress.get());
    progress.reset();
    return written ? 0 : ended(written.failure());
}

// How the drawing lies on the paper, for whoever puts the paper in the plotter.
void tellPage(const vyuneta::PageFit& page) {
    complain(
        vyuneta::Words::tr("лист %1x%2 мм, %3; %4 в поля, масштаб 1 пиксель = %5 мм")
            .arg(page.widthMm, 0, 'g', 6)
            .arg(page.heightMm, 0, 'g', 6)
            .arg(page.landscape ? vyuneta::Words::tr("альбомный") : vyuneta::Words::tr("книжный"))
            .arg(page.fit == vyuneta::PaperFit::Drawing
                     ? vyuneta::Words::tr("рисунок вписан по своим краям")
                     : vyuneta::Words::tr("картинка вписана целиком"))
            .arg(page.mmPerPixel, 0, 'g', 4));
}

// Writes the picture drawn, with the record of its plot for a vector format, where -o says.
int writeOutput(const vyuneta::RenderOptions& options, QImage& picture,
                const vyuneta::PlotRecording* drawing) {
    // The file's resolution, set while the picture has no other owner, so that it costs no copy.
    picture.setDotsPerMeterX(vyuneta::pictureDotsPerMetre);
    picture.setDotsPerMeterY(vyuneta::pictureDotsPerMetre);
    const vyuneta::PictureInfo info = vyuneta::pictureInfo(
        vyuneta::pictureSettingsOf(options), options.modelName, vyuneta::pictureCreationTime());
    // A PNG carries the settings that drew it, for --from.
    if (!options.outputPath.isEmpty())
        vyuneta::attachPictureSettings(picture, vyuneta::outputFormat(options),
                                       vyuneta::pictureSettingsOf(options));
    if (vyuneta::writesToStandardOutput(options)) {
        const vyuneta::Outcome<QByteArray> encoded = vyuneta::encodePicture(
            picture, vyuneta::outputFormat(options), options.gif, drawing, info, options.vector);
        std::optional<QString> failure;
        if (!encoded)
            failure = encoded.failure().text;
        else if (const vyuneta::Outcome<> written =
                     vyuneta::SafeFile().writeInto(STDOUT_FILENO, *encoded);
                 !written)
            failure = vyuneta::fileFailureText(written.failure());
        if (failure) {
            complain(vyuneta::Words::tr("не удалось вывести картинку в стандартный вывод: %1")
                         .arg(*failure));
            return failed;
        }
    } else if (!options.outputPath.isEmpty()) {
        if (const std::optional<QString> note = vyuneta::outputFormatNote(options))
            complain(*note);
        vyuneta::finalPictureFollows();
        const vyuneta::Outcome<> written =
            vyuneta::writePicture(picture, options.outputPath, options.gif, drawing,
                                  vyuneta::outputFormat(options), info, options.vector);
        if (!written)
            return ended(written.failure());
    }
    if (drawing && options.vector.paper)
        tellPage(vyuneta::layoutPage(*drawing, options.vector));
    return 0;
}

// One picture, and the points of its steps where --print-points asks for them.
int drawPicture(const vyuneta::RenderOptions& options,
                std::unique_ptr<vyuneta::Progress> progress) {
    std::function<void(vyuneta::SurfacePoint)> printPoint;
    if (options.printPoints) {
        printPoint = [](vyuneta::SurfacePoint p) {
            const QByteArray line = vyuneta::pointLine(p);
            if (std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout) ==
                static_cast<std::size_t>(line.size()))
                return;
            // The reader is gone (`| head`): the rest of the plot would only go nowhere. No
            // picture file has been begun yet.
            static std::atomic<bool> told{false};
            if (!told.exchange(true))
                complain(vyuneta::Words::tr("не удалось вывести точки: %1")
                             .arg(vyuneta::fileFailureReason(errno)));
            std::_Exit(failed);
        };
    }
    vyuneta::StepMarks marks;
    if (progress) {
        const std::int64_t steps = vyuneta::untimedStepCount(options.curve);
        const std::int64_t part = std::max<std::int64_t>(steps / 200, 1);
        marks.reached = [&progress, steps, part](std::int64_t done, const QImage&) {
            progress->update(static_cast<double>(done) / static_cast<double>(steps));
            return done + part;
        };
    }
    // Only a vector picture needs the record of the plot.
    std::unique_ptr<vyuneta::PlotRecording> drawing;
    const bool vector =
        !options.outputPath.isEmpty() && vyuneta::isVectorFormat(vyuneta::outputFormat(options));
    QImage picture = vyuneta::renderCurve(options, printPoint, marks, vector ? &drawing : nullptr);
    progress.reset();
    if (picture.isNull()) {
        complain(vyuneta::Words::tr("не хватает памяти для картинки %1x%2")
                     .arg(options.width)
                     .arg(options.height));
        return failed;
    }
    if (options.printPoints && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        complain(vyuneta::Words::tr("не удалось вывести точки: %1")
                     .arg(vyuneta::fileFailureReason(errno)));
        return failed;
    }
    return writeOutput(options, picture, drawing.get());
}

int run(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // Messages and --help in the reader's language, English where it has no translation.
    QTranslator translator;
    if (vyuneta::loadRenderLanguage(
            translator, QLocale::system(),
            vyuneta::renderTranslationsFolder(QCoreApplication::applicationDirPath())))
        QCoreApplication::installTranslator(&translator);
    // Taken from argv as the bytes given (Qt's own list would change file names that are not
    // UTF-8), after the application has taken out the options that are its own.
    const QStringList arguments = vyuneta::argumentsOf(argc, argv);
    const vyuneta::Outcome<vyuneta::RenderOptions> parsed = vyuneta::parseRenderOptions(arguments);
    if (!parsed)
        return ended(parsed.failure());
    const vyuneta::RenderOptions& options = *parsed;
    if (options.help)
        return print(vyuneta::renderUsage(helpColumns()));
    if (options.version)
        return print(vyuneta::versionText(QStringLiteral("vyuneta-render")));
    if (options.listModels)
        return listModels(options);
    // A picture would only garble the terminal, as compressed data would; SVG is text.
    if (vyuneta::writesToStandardOutput(options) && ::isatty(STDOUT_FILENO) &&
        vyuneta::outputFormat(options) != vyuneta::PictureFormat::Svg) {
        complain(
            vyuneta::Words::tr("-o -: стандартный вывод — терминал, картинку в него не выводим; "
                               "перенаправьте вывод в файл или программу (> ФАЙЛ, | программа)"));
        return badUsage;
    }
    if (!options.galleryDir.isEmpty()) {
        const vyuneta::Outcome<vyuneta::ModelList> list =
            vyuneta::readModelList(options.modelsPath);
        if (list && !list->cutShort.isEmpty())
            complain(list->cutShort);
    }
    const vyuneta::SteadyClock clock;
    std::unique_ptr<vyuneta::Progress> progress;
    if (vyuneta::Progress::wanted(stderr, options.quiet))
        progress = std::make_unique<vyuneta::Progress>(stderr, clock,
                                                       vyuneta::Progress::styleOfTerminal());
    if (!options.galleryDir.isEmpty())
        return drawGallery(arguments, options, std::move(progress));
    if (options.animationFrames > 0)
        return drawAnimation(options, std::move(progress));
    return drawPicture(options, std::move(progress));
}

} // namespace

int main(int argc, char* argv[]) {
    std::set_terminate(onUncaught);
    // A reader that goes away (`| head`, a FIFO closed) fails the write, which says so and ends
    // the run with status 1, rather than ending it by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    vyuneta::removeTemporariesOnEndingSignals();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(failureWords().outOfMemory.c_str(), stderr);
        return failed;
    }
}
