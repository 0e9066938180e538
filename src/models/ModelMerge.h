// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/ModelRow.h"

#include <QList>

namespace vyuneta {

class ModelTable;

struct MergedModels {
    QList<ModelRow> rows;     // the new file, at most the capacity
    QList<ModelRow> overflow; // what did not fit, in order
};

// The file a window writes at close when another window or an editor may have changed it since
// the load: the models on disk now, minus those this window deleted, plus those it saved, each
// replacing a model of the same name that the disk holds and this window never had, or else
// after the others. A model is its fields 0 to 7; a row's spare stays with the row, as in the
// table, so row i keeps the spare of the disk's row i, or else the table's.
// disk: the records on disk now; loaded: the models the window started with; table: its table.
// With disk equal to loaded, the rows are the table's own.
MergedModels mergeModels(const QList<ModelRow>& disk, const QList<ModelRow>& loaded,
                         const ModelTable& table, int capacity);

} // namespace vyuneta
