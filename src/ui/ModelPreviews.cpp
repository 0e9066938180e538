// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModelPreviews.h"

#include "curve/Clock.h"
#include "curve/NumberText.h"
#include "curve/PlotRoutine.h"
#include "engine/ImageSurface.h"
#include "models/ModelSettings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <cstdlib>

namespace vyuneta {

namespace {

// Counts twice: as the blank rim inside the picture, which the scale leaves free, and as the space
// around the picture in its list entry.
constexpr int previewMargin = 2;

} // namespace

// The control character between the fields keeps them apart: without it, radii 1 and 23 would give
// the same key as 12 and 3. The scale is left out because drawModelPreview replaces it.
QString previewKey(const ModelRow& model) {
    return QStringList{model.radiusA, model.radiusB, model.distanceC, model.step, model.cycleCount}
        .join(QChar(0x1f));
}

QImage drawModelPreview(const ModelRow& model, int side) {
    CurveSettings settings;
    applyModel(model, settings);
    // The curve keeps within a + b + c of its centre, |a - b| + c where the circle rolls
    // inside: scaled so that this fills the square.
    const int a = settings.fixedRadius, b = settings.rollingRadius;
    const int extent =
        (settings.rolling == Rolling::Inside ? std::abs(a - b) : a + b) + settings.penDistance;
    // For radii 100 and 40 and distance 30 the extent is 90 inside and 170 outside, so with a side
    // of 48 the scale is 22/90 or 22/170. An extent of zero would divide by zero and gets 1.
    const double fit = extent > 0 ? (side / 2.0 - previewMargin) / extent : 1.0;
    // 17 significant digits carry a double through text without loss.
    settings.scaleNumerator = QString::number(fit, 'g', 17);
    settings.scaleDenominator = QStringLiteral("1");
    const double steps = numberFromText(settings.stepCount);
    // Written as a negation so that a NaN, which fails any comparison, is bounded as well.
    if (!(steps <= previewStepBound))
        settings.stepCount = QString::number(previewStepBound);
    // One surface a thread, kept: a new one's engine takes longer to set up than the picture
    // takes to draw.
    thread_local ImageSurface surface;
    // The pictures of a batch are already spread over the pool's threads, so each one is drawn on
    // its own thread alone.
    surface.setThreadCount(1);
    surface.resize(side, side);
    const SteadyClock clock;
    PlotRoutine routine(clock);
    routine.ris(settings, surface);
    // The surface is used again for this thread's next picture, so the result must have pixels of
    // its own.
    return surface.Image().copy();
}

ModelPreviews::ModelPreviews(QComboBox* list, std::function<ModelRow(int)> modelAt, QObject* parent)
    : QObject(parent), list_(list), modelAt_(std::move(modelAt)) {
    connect(list_->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { entriesAdded(first, last); });
    connect(&watcher_, &QFutureWatcher<QImage>::resultReadyAt, this, &ModelPreviews::pictureDrawn);
    connect(&watcher_, &QFutureWatcher<QImage>::finished, this, &ModelPreviews::batchEnded);
    // Entries that were in the list before the connection are handled here. For an empty list the
    // last index is -1 and the loop does not run.
    entriesAdded(0, list_->count() - 1);
}

ModelPreviews::~ModelPreviews() {
    // Each picture takes milliseconds: the ones under way end, the others are not begun.
    watcher_.cancel();
    watcher_.waitForFinished();
}

// A picture already drawn goes into the entry at once, as when a deleted model comes back. A key
// that is asked for but not drawn needs nothing here, since pictureDrawn fills all entries with
// that key. Just new keys join waiting_.
void ModelPreviews::entriesAdded(int first, int last) {
    for (int i = first; i <= last; ++i) {
        const ModelRow model = modelAt_(i);
        const QString key = previewKey(model);
        if (const auto drawn = pictures_.constFind(key); drawn != pictures_.constEnd()) {
            list_->setItemData(i, *drawn, role);
            continue;
        }
        if (asked_.contains(key))
            continue;
        asked_.insert(key);
        waiting_.append(model);
    }
    // The entries of one load, or of one reaction, go in one batch.
    if (!waiting_.isEmpty() && !startQueued_ && batch_.isEmpty()) {
        startQueued_ = true;
        QMetaObject::invokeMethod(this, &ModelPreviews::startDrawing, Qt::QueuedConnection);
    }
}

void ModelPreviews::startDrawing() {
    startQueued_ = false;
    if (waiting_.isEmpty() || !batch_.isEmpty())
        return;
    // batch_ must stay as it is until batchEnded, because pictureDrawn finds the model of a result
    // by its index in it.
    batch_ = std::exchange(waiting_, {});
    watcher_.setFuture(QtConcurrent::mapped(
        batch_, [](const ModelRow& model) { return drawModelPreview(model); }));
}

void ModelPreviews::pictureDrawn(int index) {
    const QString key = previewKey(batch_.at(index));
    const QImage picture = watcher_.resultAt(index);
    pictures_.insert(key, picture);
    // Entries are matched by key and not by a remembered index, since models may have been added
    // or deleted during the drawing. Several entries can share the picture, or none may be left.
    for (int i = 0; i < list_->count(); ++i) {
        if (previewKey(modelAt_(i)) == key)
            list_->setItemData(i, picture, role);
    }
}

void ModelPreviews::batchEnded() {
    // Cleared first, because startDrawing returns without doing anything while batch_ holds
    // models.
    batch_.clear();
    if (!waiting_.isEmpty()) {
        startDrawing();
        return;
    }
    emit allDrawn();
}

ModelListDelegate::ModelListDelegate(QAbstractItemDelegate* names, QObject* parent)
    : QStyledItemDelegate(parent), names_(names) {}

void ModelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The picture's part takes the ground of the name's, the selection's colour included.
    QStyleOptionViewItem pictureOption = option;
    // With a side of 48 and a margin of 2 this part is 52 pixels high. sizeHint adds the same
    // amount, and the two must change together or the name loses its room.
    pictureOption.rect.setHeight(previewSide + 2 * previewMargin);
    painter->fillRect(pictureOption.rect,
                      option.palette.brush((option.state & QStyle::State_Selected)
                                               ? QPalette::Highlight
                                               : QPalette::Window));
    QStyleOptionViewItem nameOption = option;
    // bottom() of a QRect is its last row, top plus height minus 1, so the name starts one row
    // below it.
    nameOption.rect.setTop(pictureOption.rect.bottom() + 1);
    names_->paint(painter, nameOption, index);
    const QImage picture = index.data(ModelPreviews::role).value<QImage>();
    // Until its picture is drawn, an entry shows its ground and its name, with the space already
    // kept so that the list does not shift later.
    if (picture.isNull())
        return;
    const QPoint at(option.rect.left() + (option.rect.width() - picture.width()) / 2,
                    option.rect.top() + previewMargin);
    painter->drawImage(at, picture);
}

QSize ModelListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QSize name = names_->sizeHint(option, index);
    return {std::max(name.width(), previewSide + 2 * previewMargin),
            name.height() + previewSide + 2 * previewMargin};
}

} // namespace vyuneta
