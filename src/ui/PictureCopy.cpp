// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureCopy.h"

#include "engine/ImageSurface.h"
#include "pictures/PictureWriter.h"
#include "services/Clipboard.h"
#include "ui/PictureExport.h"
#include "ui/ReleasableRecording.h"

#include <QFutureWatcher>
#include <QImage>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace vyuneta {

// The SVG of one copy on its way. The picture thread holds it too, and may end after the
// window: once the work is given up, it reads nothing of the window's any more.
struct PictureCopy::Job {
    Job(const QImage& image, const PlotRecording& recording, PictureInfo info,
        PictureCopy::VectorEncoder encoder, Clipboard& clipboard)
        : image(image), drawing(recording), info(std::move(info)), encoder(std::move(encoder)),
          clipboard(clipboard) {}
    const QImage image;
    ReleasableRecording drawing;
    const PictureInfo info;
    const PictureCopy::VectorEncoder encoder;
    Clipboard& clipboard; // read on the window's thread alone
};

PictureCopy::PictureCopy(const ImageSurface& surface, const QWidget* window,
                         std::function<PictureSettings()> drawnWith,
                         std::function<bool()> mayTakePicture)
    : surface_(surface), window_(window), drawnWith_(std::move(drawnWith)),
      mayTakePicture_(std::move(mayTakePicture)),
      encoder_([](const QImage& image, const VectorDrawing& drawing, const PictureInfo& info) {
          return encodePicture(image, PictureFormat::Svg, {}, &drawing, info);
      }),
      timeUp_(new QTimer(this)) {
    timeUp_->setSingleShot(true);
    connect(timeUp_, &QTimer::timeout, this, &PictureCopy::timeUp);
}

// A picture thread may outlive this object, so the record is let go of here; the job that thread
// holds keeps its image and encoder alive.
PictureCopy::~PictureCopy() {
    letGoOfRecord();
}

// The clipboard must live until the SVG has been added or given up, since the job keeps a
// reference to it.
void PictureCopy::copy(Clipboard& clipboard) {
    if (mayTakePicture_ && !mayTakePicture_())
        return;
    // An SVG still being made belongs to the copy this one replaces.
    stopAll();
    QImage image = screenPicture(surface_, *window_);
    if (drawnWith_)
        attachPictureSettings(image, PictureFormat::Png, drawnWith_());
    const Outcome<QByteArray> png = encodePicture(image, PictureFormat::Png);
    if (!png)
        return;
    // Put before the SVG is begun, so that a paste works at once; without a record the copy stays
    // a PNG alone.
    clipboard.put({{QStringLiteral("image/png"), *png}});
    const PlotRecording* recording = surface_.recording();
    if (!recording)
        return;
    const PictureInfo info =
        drawnWith_ ? pictureInfo(drawnWith_(), {}, pictureCreationTime()) : PictureInfo{};
    // The job takes its own copy of the encoder, so a later setVectorEncoder() does not reach work
    // already begun.
    auto job = std::make_shared<Job>(image, *recording, info, encoder_, clipboard);
    current_ = job;
    running_.push_back(job);
    QFuture<Outcome<QByteArray>> work = QtConcurrent::run(&pictureThreads(), [job] {
        // A job may have waited for a free thread; one given up meanwhile ends here without any
        // shapes being made.
        if (job->drawing.stopped())
            return Outcome<QByteArray>(Failure{});
        return job->encoder(job->image, job->drawing, job->info);
    });
    auto* watcher = new QFutureWatcher<Outcome<QByteArray>>(this);
    connect(watcher, &QFutureWatcher<Outcome<QByteArray>>::finished, this, [this, watcher, job] {
        watcher->deleteLater();
        vectorMade(job, watcher->result());
    });
    // Set after the connection is made, so that work that ends at once still reports.
    watcher->setFuture(work);
    timeUp_->start(vectorTime_);
}

void PictureCopy::vectorMade(const std::shared_ptr<Job>& job, const Outcome<QByteArray>& svg) {
    // A job leaves the list here whatever its result, so making() also counts those given up on
    // until their end is told.
    std::erase(running_, job);
    if (job != current_)
        return; // given up on: too late, replaced, or the record changed
    current_.reset();
    timeUp_->stop();
    if (svg && !job->drawing.stopped())
        job->clipboard.add({{QStringLiteral("image/svg+xml"), *svg}});
}

void PictureCopy::timeUp() {
    // Work that ends at 310 ms in spite of the stop finds itself no longer current, and
    // vectorMade() drops its SVG.
    if (const std::shared_ptr<Job> job = std::exchange(current_, nullptr))
        job->drawing.stop();
}

// The jobs stay in the list, as their threads may still run; vectorMade() removes each.
void PictureCopy::stopAll() {
    current_.reset();
    timeUp_->stop();
    for (const std::shared_ptr<Job>& job : running_)
        job->drawing.stop();
}

void PictureCopy::letGoOfRecord() {
    // All jobs are told to stop before the first is waited for, so that they wind up together
    // rather than in turn.
    stopAll();
    for (const std::shared_ptr<Job>& job : running_)
        job->drawing.letGo();
}

} // namespace vyuneta
