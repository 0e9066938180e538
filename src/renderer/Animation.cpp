// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/Animation.h"

#include "curve/PlotRoutine.h"
#include "curve/Words.h"
#include "pictures/AnimatedGifWriter.h"
#include "pictures/PictureWriter.h"
#include "renderer/CurveRender.h"
#include "renderer/Progress.h"
#include "renderer/RenderOptions.h"

#include <QBuffer>

#include <algorithm>
#include <limits>

namespace vyuneta {

namespace {

// How many times a render reports its progress.
constexpr std::int64_t progressParts = 200;

} // namespace

std::int64_t frameStep(int frame, int frames, std::int64_t steps) {
    return static_cast<std::int64_t>(static_cast<__int128>(frame) * steps / frames);
}

Outcome<> writeAnimation(const RenderOptions& options, Progress* progress) {
    const auto failed = [&options](const QString& text) {
        return Failure{FailureKind::Failed, options.outputPath, text};
    };
    // The frames are coded in memory and the file put in place whole, as every picture is: a
    // full disk or a pipe never costs the file that was there.
    QByteArray coded;
    QBuffer file(&coded);
    file.open(QIODevice::WriteOnly);
    AnimatedGifWriter writer(file, QSize(options.width, options.height), options.frameDelay);

    const std::int64_t steps = std::max<std::int64_t>(untimedStepCount(options.curve), 0);
    const std::int64_t progressStep = std::max<std::int64_t>(steps / progressParts, 1);
    const int frames = options.animationFrames;
    int frame = 1;
    std::optional<QString> frameFailure;
    StepMarks marks;
    marks.first = 0;
    marks.reached = [&](std::int64_t done, const QImage& picture) {
        if (progress && steps > 0)
            progress->update(static_cast<double>(done) / static_cast<double>(steps));
        // Several frames fall on one step when there are more frames than steps.
        while (frame <= frames && frameStep(frame, frames, steps) == done) {
            if (!frameFailure)
                frameFailure = writer.addFrame(picture);
            ++frame;
        }
        const std::int64_t nextFrame = frame <= frames ? frameStep(frame, frames, steps)
                                                       : std::numeric_limits<std::int64_t>::max();
        return std::min(nextFrame, done + progressStep);
    };
    const QImage picture = renderCurve(options, {}, marks);
    if (picture.isNull())
        return failed(Words::tr("не хватает памяти для картинки %1x%2")
                          .arg(options.width)
                          .arg(options.height));
    if (!frameFailure)
        frameFailure = writer.finish();
    if (frameFailure)
        return failed(pictureWriteError(options.outputPath, *frameFailure));
    return writePictureFile(options.outputPath, coded);
}

} // namespace vyuneta
