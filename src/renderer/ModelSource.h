#pragma once

#include "models/ModelRow.h"

#include <QList>
#include <QString>

namespace vyuneta {

struct ModelList {
    QList<ModelRow> models;
    QString error; // why the file could not be read; empty when it was
};

// The models of a data file, read as the window reads it at start, but only read: a missing
// file is not created and nothing is ever written back. A record that cannot be read ends the
// list, as in the window.
ModelList readModelList(const QString& path);

// The message for a name that is not among the models, with the names there are.
QString unknownModelMessage(const QString& name, const QString& path,
                            const QList<ModelRow>& models);

} // namespace vyuneta
