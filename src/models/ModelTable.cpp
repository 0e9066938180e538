// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelTable.h"

#include <QtGlobal>

namespace vyuneta {

namespace {

// Fields 0 to 7: what a model is, without the row's spare.
void copyModelFields(ModelRow& to, const ModelRow& from) {
    for (QString ModelRow::*field : modelRowFields) {
        if (field != &ModelRow::spare)
            to.*field = from.*field;
    }
}

} // namespace

const ModelRow& ModelTable::row(int index) const {
    Q_ASSERT(index >= 0 && index < rowCount);
    return rows_[static_cast<std::size_t>(index)];
}

bool ModelTable::appendRecord(const ModelRow& record) {
    if (isFull())
        return false;
    // The whole row is assigned, spare included, unlike in appendModel.
    rows_[static_cast<std::size_t>(modelCount_++)] = record;
    return true;
}

bool ModelTable::appendModel(const ModelRow& model) {
    if (isFull())
        return false;
    copyModelFields(rows_[static_cast<std::size_t>(modelCount_++)], model);
    return true;
}

void ModelTable::remove(int index) {
    Q_ASSERT(index >= 0 && index < modelCount_);
    // Going upwards, each row is read before it is overwritten: with models A, B, C and index 0,
    // row 0 takes B, then row 1 takes C.
    for (int i = index; i < modelCount_ - 1; ++i)
        copyModelFields(rows_[static_cast<std::size_t>(i)], rows_[static_cast<std::size_t>(i + 1)]);
    // The old last row keeps its texts but no longer counts as a model; the next append overwrites
    // them.
    --modelCount_;
}

bool ModelTable::insertModel(int index, const ModelRow& model) {
    Q_ASSERT(index >= 0 && index <= modelCount_);
    if (isFull())
        return false;
    // Runs from the end down, since going upwards would copy one model over all the later rows.
    // With index equal to modelCount_ nothing moves and the model is appended.
    for (int i = modelCount_; i > index; --i)
        copyModelFields(rows_[static_cast<std::size_t>(i)], rows_[static_cast<std::size_t>(i - 1)]);
    copyModelFields(rows_[static_cast<std::size_t>(index)], model);
    ++modelCount_;
    return true;
}

QList<ModelRow> ModelTable::models() const {
    return QList<ModelRow>(rows_.begin(), rows_.begin() + modelCount_);
}

} // namespace vyuneta
