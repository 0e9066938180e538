// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "models/ModelRow.h"

#include <QList>
#include <QString>

namespace vyuneta {

struct ModelList {
    QList<ModelRow> models;
    // Where and why the file was not read to its end; empty when it was read whole.
    QString cutShort;
};

// The name of the model file that stands for the standard input.
inline constexpr char16_t standardInputName[] = u"-";

// The models of a data file, read as the window reads it at start, but only read: a missing
// file is not created and nothing is ever written back. A record that cannot be read ends the
// list, as in the window, and cutShort says so. "-" reads the standard input, once: the list is
// kept for the other readings of the run.
// A failure says why the file could not be read.
Outcome<ModelList> readModelList(const QString& path);

// The message for a name that is not among the models, with the names there are.
QString unknownModelMessage(const QString& name, const QString& path,
                            const QList<ModelRow>& models);

} // namespace vyuneta
