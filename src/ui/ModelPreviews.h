// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/ModelRow.h"

#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;

namespace vyuneta {

// The size of a model's picture in the list, in pixels.
inline constexpr int previewSide = 48;

// The most steps a picture in the list draws: enough for the models' usual hundreds, and a few
// milliseconds however many the model has.
inline constexpr int previewStepBound = 20000;

// A small picture of the model's curve: black on white, the whole curve fitted into the square,
// up to previewStepBound steps of it, drawn by the plot engine on the calling thread alone, on a
// surface that the thread keeps for its next pictures.
QImage drawModelPreview(const ModelRow& model, int side = previewSide);

// What a model's picture depends on: its radii, step and number of steps, not its name or scale.
QString previewKey(const ModelRow& model);

// The pictures of the models in Combo1's entries: each drawn beside the event loop once for its
// settings, kept for the window's life, and put into the entries that show a model of those
// settings as an item of the role below; the list's box itself shows names only.
class ModelPreviews final : public QObject {
    Q_OBJECT
public:
    static constexpr int role = Qt::UserRole + 1;

    // `modelAt` gives the model of an entry of the list, whose entries follow the table's rows.
    ModelPreviews(QComboBox* list, std::function<ModelRow(int)> modelAt, QObject* parent = nullptr);
    ~ModelPreviews() override;

    // Whether pictures asked for are not yet in their entries.
    bool drawing() const { return startQueued_ || !batch_.isEmpty() || !waiting_.isEmpty(); }

signals:
    // Every picture asked for so far is in its entries.
    void allDrawn();

private:
    void entriesAdded(int first, int last);
    void startDrawing();
    void pictureDrawn(int index);
    void batchEnded();

    QComboBox* list_;
    std::function<ModelRow(int)> modelAt_;
    QHash<QString, QImage> pictures_;
    QList<ModelRow> waiting_; // asked for, not yet being drawn
    QList<ModelRow> batch_;   // being drawn
    QSet<QString> asked_;     // keys asked for, drawn or not
    QFutureWatcher<QImage> watcher_;
    bool startQueued_ = false;
};

// Draws an entry of the model list with its picture above its name, the name drawn as the list
// drew it before (`names`, the list's own delegate, which stays the list's child), so that the
// entries are as wide as before.
class ModelListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    ModelListDelegate(QAbstractItemDelegate* names, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemDelegate* names_;
};

} // namespace vyuneta
