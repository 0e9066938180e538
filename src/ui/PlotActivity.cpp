// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PlotActivity.h"

#include "ui/Canvas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vyuneta {

namespace {

// The user's input, which a running plot ignores. A button released is let through: a thumb
// drag that started the plot must end when the user lets go.
bool isIgnoredInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// How often the window handles its events while the engine draws, and how often the copy of
// the picture it paints from then is renewed (each renewal costs the plot a copy of the
// picture).
constexpr qint64 eventsInterval = 10;
// Only pause() checks this interval, so during a long batch the copy can grow older than this.
constexpr qint64 copyInterval = 100;
// How often the title follows a batch under way.
constexpr qint64 titleInterval = 250;

} // namespace

PlotActivity::PlotActivity(QWidget* window, Canvas* canvas, std::function<void()> stopPlot)
    : QObject(window), window_(window), canvas_(canvas), stopPlot_(std::move(stopPlot)) {}

// The override cursor belongs to the whole application, so a plot still running here must be ended
// or the busy cursor would stay.
PlotActivity::~PlotActivity() {
    if (running_)
        end();
}

// Pairs with end(). The title is saved before any progress is written to it; a second call during
// a plot could save a progress title as the real one.
void PlotActivity::begin() {
    running_ = true;
    busyShown_ = false;
    titleShown_ = false;
    title_ = window_->windowTitle();
    // Installed on the application, the filter sees input for every widget, not only for the plot
    // window.
    QCoreApplication::instance()->installEventFilter(this);
    runningSince_.start();
    lastEvents_.start();
    lastCopy_.start();
    lastTitle_.start();
    sincePause_.start();
    told_ = PlotProgress{};
    shownShare_ = 0;
    canvas_->keepCopy();
}

// Qt stacks override cursors, so the flag allows one push per plot, which end() matches with one
// restore.
void PlotActivity::showBusy() {
    if (busyShown_)
        return;
    busyShown_ = true;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void PlotActivity::showTitle(const PlotProgress& progress) {
    PlotProgress shown = progress;
    // A share of the steps never goes back, whatever the estimate said before.
    if (progress.kind == PlotProgress::Kind::Counted && progress.stepsInPlot > 0) {
        // For example, after 50 of 100 steps a report of 80 of 200 gives 0.4; the share stays at
        // 0.5 and the title counts 100 of 200.
        shownShare_ = std::max(shownShare_, static_cast<double>(progress.stepsDrawn) /
                                                static_cast<double>(progress.stepsInPlot));
        shown.stepsDrawn =
            static_cast<std::int64_t>(shownShare_ * static_cast<double>(progress.stepsInPlot));
    }
    titleShown_ = true;
    window_->setWindowTitle(progressTitle(title_, shown));
    lastTitle_.start();
}

// The progress and the restarted timer are the base from which heartbeat() estimates until the
// next pause.
void PlotActivity::pause(const PlotProgress& progress) {
    told_ = progress;
    sincePause_.start();
    if (progress.elapsed >= busyDelay)
        showBusy();
    if (progress.elapsed >= titleDelay)
        showTitle(progress);
    if (lastCopy_.elapsed() >= copyInterval) {
        // The copy is renewed here because no thread is drawing into the picture now.
        canvas_->keepCopy();
        lastCopy_.start();
    }
    // Handlers run inside this call, so stopPlot_ may be called before pause() returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_.start();
}

// Cheap to call often: it returns at once until eventsInterval milliseconds have passed since
// events were last handled, here or in pause().
void PlotActivity::heartbeat() {
    if (lastEvents_.elapsed() < eventsInterval)
        return;
    if (runningSince_.elapsed() >= static_cast<qint64>(busyDelay * 1000))
        showBusy();
    // The batch under way, estimated from the pace of those before it.
    if (runningSince_.elapsed() >= static_cast<qint64>(titleDelay * 1000) &&
        lastTitle_.elapsed() >= titleInterval) {
        // Works on a copy, so that estimates never pile up in told_. With 200 of 1000 steps told
        // after 2 s, the pace is 100 steps a second, and 0.5 s later the title counts 250.
        PlotProgress now = told_;
        const double since = static_cast<double>(sincePause_.elapsed()) / 1000.0;
        now.elapsed += since;
        now.secondsLeft = std::max(told_.secondsLeft - since, 0.0);
        if (told_.elapsed > 0 && told_.stepsInPlot > 0) {
            const double pace = static_cast<double>(told_.stepsDrawn) / told_.elapsed;
            // Stopping one step short keeps the estimate from showing 100 % while the batch is
            // still being drawn.
            now.stepsDrawn = std::min(
                static_cast<std::int64_t>(static_cast<double>(told_.stepsDrawn) + pace * since),
                told_.stepsInPlot - 1);
        }
        showTitle(now);
    }
    // The engine's threads are drawing during these events, so repaints use the copy; the flag is
    // cleared afterwards because the picture holds still between batches.
    canvas_->setPaintingFromCopy(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    canvas_->setPaintingFromCopy(false);
    lastEvents_.start();
}

void PlotActivity::end() {
    running_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    canvas_->dropCopy();
    // Restoring without a push of our own would take away a cursor set by other code.
    if (busyShown_)
        QGuiApplication::restoreOverrideCursor();
    if (titleShown_)
        window_->setWindowTitle(title_);
    busyShown_ = titleShown_ = false;
}

QString PlotActivity::progressTitle(const QString& title, const PlotProgress& progress) {
    switch (progress.kind) {
    case PlotProgress::Kind::Counted: {
        const double share = progress.stepsInPlot > 0
                                 ? static_cast<double>(progress.stepsDrawn) /
                                       static_cast<double>(progress.stepsInPlot)
                                 : 0.0;
        // Rounding down shows 999 of 1000 steps as 99 %, so 100 % appears only when all steps are
        // drawn.
        const int percent = static_cast<int>(std::clamp(std::floor(100 * share), 0.0, 100.0));
        return QStringLiteral("%1 — %2 %").arg(title).arg(percent);
    }
    case PlotProgress::Kind::Timed: {
        // Rounding up shows 2.1 s as 3, so 0 appears only when no time is left.
        const auto left = static_cast<long long>(std::ceil(progress.secondsLeft));
        return QStringLiteral("%1 — осталось %2 с").arg(title).arg(left);
    }
    case PlotProgress::Kind::Endless:
        break;
    }
    return QStringLiteral("%1 — рисует… (Esc — стоп)").arg(title);
}

// Returning true keeps the event from its receiver. Escape is swallowed too, after the stop
// request; a held key repeats, so stopPlot_ must bear several calls in one plot.
bool PlotActivity::eventFilter(QObject* watched, QEvent* event) {
    if (!running_ || !isIgnoredInput(event->type()))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        stopPlot_();
    return true;
}

} // namespace vyuneta
