// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelMerge.h"

#include "models/ModelTable.h"

#include <algorithm>

namespace vyuneta {

namespace {

bool sameModel(const ModelRow& a, const ModelRow& b) {
    return std::all_of(modelRowFields.begin(), modelRowFields.end(),
                       [&](QString ModelRow::*f) { return f == &ModelRow::spare || a.*f == b.*f; });
}

// Takes one model equal to `model` out of `models`; whether there was one.
bool takeOne(QList<ModelRow>& models, const ModelRow& model) {
    const auto found = std::find_if(models.begin(), models.end(),
                                    [&](const ModelRow& m) { return sameModel(m, model); });
    if (found == models.end())
        return false;
    models.erase(found);
    return true;
}

// The models of `from` that `without` does not hold, counting duplicates, in order.
QList<ModelRow> difference(const QList<ModelRow>& from, QList<ModelRow> without) {
    QList<ModelRow> rest;
    for (const ModelRow& model : from) {
        if (!takeOne(without, model))
            rest.append(model);
    }
    return rest;
}

struct DiskModel {
    ModelRow model;
    bool known = false; // one of the models this window loaded
};

} // namespace

MergedModels mergeModels(const QList<ModelRow>& disk, const QList<ModelRow>& loaded,
                         const ModelTable& table, int capacity) {
    const QList<ModelRow> mine = table.models();
    QList<DiskModel> merged;
    QList<ModelRow> unmatched = loaded;
    for (const ModelRow& model : disk)
        merged.append({model, takeOne(unmatched, model)});

    for (const ModelRow& deleted : difference(loaded, mine)) {
        // The copy this window knew goes first; a model the other side changed stays.
        auto found = std::find_if(merged.begin(), merged.end(), [&](const DiskModel& d) {
            return d.known && sameModel(d.model, deleted);
        });
        if (found == merged.end()) {
            found = std::find_if(merged.begin(), merged.end(),
                                 [&](const DiskModel& d) { return sameModel(d.model, deleted); });
        }
        if (found != merged.end())
            merged.erase(found);
    }
    for (const ModelRow& saved : difference(mine, loaded)) {
        // A model of that name saved elsewhere gives way; one this window had too is a duplicate
        // that the user kept on purpose.
        const auto named = std::find_if(merged.begin(), merged.end(), [&](const DiskModel& d) {
            return !d.known && d.model.modelName == saved.modelName;
        });
        if (named != merged.end())
            *named = {saved, true};
        else
            merged.append({saved, true});
    }

    MergedModels result;
    for (qsizetype i = 0; i < merged.size(); ++i) {
        ModelRow row = merged[i].model;
        if (i < disk.size())
            row.spare = disk[i].spare;
        else if (i < ModelTable::rowCount)
            row.spare = table.row(static_cast<int>(i)).spare;
        (i < capacity ? result.rows : result.overflow).append(row);
    }
    return result;
}

} // namespace vyuneta
