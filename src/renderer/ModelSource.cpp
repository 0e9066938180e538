#include "renderer/ModelSource.h"

#include "files/QtFileAccess.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"

#include <QDir>

namespace vyuneta {

ModelList readModelList(const QString& path) {
    // The window's own reading: a pipe or a device is not read, and a file is read up to a bound.
    const FileContents file = QtFileAccess().read(path);
    const QString shown = QDir::toNativeSeparators(path);
    switch (file.status) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
        return {{}, QStringLiteral("нет файла моделей «%1»").arg(shown)};
    case ReadStatus::Failed:
    case ReadStatus::Special:
        return {
            {},
            QStringLiteral("не удалось прочитать файл моделей «%1»: %2").arg(shown, file.failure)};
    }
    return {readModelRecords(file.bytes, ModelTable::rowCount).rows, {}};
}

QString unknownModelMessage(const QString& name, const QString& path,
                            const QList<ModelRow>& models) {
    QString message = QStringLiteral("--model: в файле «%1» нет модели «%2»")
                          .arg(QDir::toNativeSeparators(path), name);
    if (models.isEmpty())
        return message + QStringLiteral("; в нём нет ни одной модели");
    message += QStringLiteral("; есть модели:");
    for (const ModelRow& model : models)
        message += QStringLiteral("\n  ") + model.modelName;
    return message;
}

} // namespace vyuneta
