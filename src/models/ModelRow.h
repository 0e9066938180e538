// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace vyuneta {

// One row of the model table: nine texts, stored as they were typed or read, never parsed here.
struct ModelRow {
    QString modelName;
    QString radiusA;
    QString radiusB;
    QString distanceC;
    QString step;
    QString scaleNumerator;
    QString scaleDenominator;
    QString cycleCount;
    QString spare; // belongs to the row, not to the model in it: only the file fills it

    static constexpr int fieldCount = 9;

    bool operator==(const ModelRow&) const = default;
};

// The fields in their order in a record of the data file.
inline constexpr std::array<QString ModelRow::*, ModelRow::fieldCount> modelRowFields{
    &ModelRow::modelName,        &ModelRow::radiusA,    &ModelRow::radiusB,
    &ModelRow::distanceC,        &ModelRow::step,       &ModelRow::scaleNumerator,
    &ModelRow::scaleDenominator, &ModelRow::cycleCount, &ModelRow::spare};

} // namespace vyuneta
