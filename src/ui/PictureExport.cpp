// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureExport.h"

#include "engine/ImageSurface.h"
#include "engine/PlotRecording.h"
#include "pictures/PictureWriter.h"
#include "services/PicturePrinter.h"
#include "services/UserSettings.h"
#include "ui/ReleasableRecording.h"

#include "curve/BusyDelay.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QProgressDialog>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace vyuneta {

namespace {

constexpr double metresPerInch = 0.0254;

} // namespace

QThreadPool& pictureThreads() {
    // Never destroyed, since destroying it would wait for a write stuck in a pipe; the program
    // ends with it.
    static QThreadPool* const pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(4);
        return threads;
    }();
    return *pool;
}

QImage screenPicture(const ImageSurface& surface, const QWidget& window) {
    QImage picture = surface.Image();
    picture.setDotsPerMeterX(qRound(window.logicalDpiX() / metresPerInch));
    picture.setDotsPerMeterY(qRound(window.logicalDpiY() / metresPerInch));
    return picture;
}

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

// One picture on its way to a file or the printer. The thread that does the work holds it too.
struct PictureExport::Job {
    QImage image;
    // A file: its path, format and the record of the plots for the vector formats; else a print.
    QString path;
    PictureFormat format = PictureFormat::Bmp;
    PictureInfo info;
    std::optional<ReleasableRecording> drawing;
    bool print = false;
    std::atomic<bool> stop{false};
};

struct PictureExport::JobResult {
    bool stopped = false;
    std::optional<QString> failure;
};

PictureExport::PictureExport(Dialogs& dialogs, PicturePrinter& printer, const ImageSurface& surface,
                             QWidget* window, std::function<PictureSettings()> drawnWith,
                             std::function<bool()> mayTakePicture)
    : QObject(window), dialogs_(dialogs), printer_(printer), surface_(surface), window_(window),
      mayTakePicture_(std::move(mayTakePicture)), drawnWith_(std::move(drawnWith)),
      boxDelay_(new QTimer(this)) {
    boxDelay_->setSingleShot(true);
    boxDelay_->setInterval(static_cast<int>(busyDelay * 1000));
    connect(boxDelay_, &QTimer::timeout, this, &PictureExport::showBox);
}

PictureExport::~PictureExport() {
    abandon();
}

QImage PictureExport::picture() const {
    return screenPicture(surface_, *window_);
}

void PictureExport::command5Click() {
    if (job_)
        return;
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
    if (job_ || (mayTakePicture_ && !mayTakePicture_()))
        return;
    auto job = std::make_shared<Job>();
    job->path = path;
    job->format = pictureFormatFor(path);
    job->image = picture();
    if (drawnWith_) {
        attachPictureSettings(job->image, job->format, drawnWith_());
        job->info = pictureInfo(drawnWith_(), {}, pictureCreationTime());
    }
    if (const PlotRecording* recording = surface_.recording())
        job->drawing.emplace(*recording);
    run(job);
}

void PictureExport::command6Click() {
    if (job_ || (mayTakePicture_ && !mayTakePicture_()))
        return;
    auto job = std::make_shared<Job>();
    job->image = picture();
    job->print = true;
    run(job);
}

void PictureExport::run(const std::shared_ptr<Job>& job) {
    job_ = job;
    emit savingStarted();
    PicturePrinter& printer = printer_;
    // The vector formats make the plots' shapes again, which takes minutes after a long plot.
    QFuture<JobResult> work = QtConcurrent::run(&pictureThreads(), [job, &printer] {
        JobResult outcome;
        if (job->stop) {
            outcome.stopped = true;
            return outcome;
        }
        if (job->print) {
            if (const Outcome<> printed = printer.print(job->image); !printed)
                outcome.failure = printed.failure().text;
            return outcome;
        }
        const Outcome<QByteArray> encoded = encodePicture(
            job->image, job->format, {}, job->drawing ? &*job->drawing : nullptr, job->info);
        if (job->stop) {
            outcome.stopped = true; // by the user, who knows that nothing was written
            return outcome;
        }
        if (!encoded) {
            outcome.failure = pictureWriteError(job->path, encoded.failure().text);
            return outcome;
        }
        if (const Outcome<> written = writePictureFile(job->path, *encoded); !written)
            outcome.failure = written.failure().text;
        return outcome;
    });
    auto* watcher = new QFutureWatcher<JobResult>(this);
    connect(watcher, &QFutureWatcher<JobResult>::finished, this, [this, watcher, job] {
        watcher->deleteLater();
        jobEnded(job, watcher->result());
    });
    watcher->setFuture(work);
    boxDelay_->start();
}

void PictureExport::jobEnded(const std::shared_ptr<Job>& job, const JobResult& outcome) {
    if (job != job_)
        return; // abandoned
    job_.reset();
    closeBox();
    emit savingEnded();
    if (outcome.stopped || !outcome.failure)
        return;
    dialogs_.showError(*outcome.failure, job->print ? QStringLiteral("Печать вьюнеты")
                                                    : QStringLiteral("Сохранение изображения"));
}

void PictureExport::abandon() {
    const std::shared_ptr<Job> job = std::exchange(job_, nullptr);
    if (!job)
        return;
    job->stop = true;
    // Making shapes again gives up at once; the encoding of what was made needs the record no
    // more, and the picture's own encoding is short.
    if (job->drawing)
        job->drawing->letGo();
    closeBox();
    emit savingEnded();
}

void PictureExport::showBox() {
    if (!job_ || box_)
        return;
    const QString title =
        job_->print ? QStringLiteral("Печать вьюнеты") : QStringLiteral("Сохранение изображения");
    box_ = new QProgressDialog(job_->print ? QStringLiteral("Печать вьюнеты…")
                                           : QStringLiteral("Сохранение изображения…"),
                               QStringLiteral("Стоп"), 0, 0, window_);
    box_->setWindowTitle(title);
    box_->setWindowModality(Qt::WindowModal);
    box_->setMinimumDuration(0);
    box_->setAutoReset(false);
    box_->setAutoClose(false);
    box_->setAccessibleName(title);
    // The button, and Escape, which reaches the box either as its shortcut or as a key.
    connect(box_, &QProgressDialog::canceled, this, &PictureExport::abandon);
    connect(box_, &QDialog::rejected, this, &PictureExport::abandon);
    box_->show();
}

void PictureExport::closeBox() {
    boxDelay_->stop();
    if (QProgressDialog* box = std::exchange(box_, nullptr)) {
        box->disconnect(this);
        box->hide();
        box->deleteLater();
    }
}

} // namespace vyuneta
