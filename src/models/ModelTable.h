// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/SettingRanges.h"
#include "models/ModelRow.h"

#include <QList>

#include <array>

namespace vyuneta {

// The saved models in memory: a fixed table of 201 rows, used from row 0 upwards without gaps.
// Rows 0 to modelCount() - 1 hold the models; the rows after them hold none.
class ModelTable {
public:
    static constexpr int rowCount = maxModelCount;

    int modelCount() const { return modelCount_; }
    bool isFull() const { return modelCount_ == rowCount; }

    // Any of the 201 rows, also one that holds no model.
    const ModelRow& row(int index) const;

    // The load: the next free row takes all nine fields of a record. False when the table is full.
    bool appendRecord(const ModelRow& record);

    // The save: the next free row takes fields 0 to 7 of the model and keeps its own spare.
    // False when the table is full.
    bool appendModel(const ModelRow& model);

    // Deletes the model in row `index` (0 to modelCount() - 1): fields 0 to 7 of the rows after it
    // move up by one, while every row keeps its own spare.
    void remove(int index);

    // The inverse of remove: the model takes row `index` (0 to modelCount()), fields 0 to 7 of
    // the rows from there on move down by one, every row keeps its own spare. False when the
    // table is full.
    bool insertModel(int index, const ModelRow& model);

    // Rows 0 to modelCount() - 1, in order.
    QList<ModelRow> models() const;

private:
    std::array<ModelRow, rowCount> rows_{};
    int modelCount_ = 0;
};

} // namespace vyuneta
