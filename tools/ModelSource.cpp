/*
 * Reads the stored models for the renderer and words its complaints about them. A failure to find,
 * open or read the file comes back as an error text beside an empty list, and an empty text means
 * success.
 */
#include "tools/ModelSource.h"

#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vyuneta {

ModelList readModelList(const QString& path) {
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    // Tested apart from opening, so that a missing file gets its own message instead of the
    // system's error text.
    if (!QFileInfo::exists(path))
        return {{}, QStringLiteral("нет файла моделей «%1»").arg(shown)};
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                QStringLiteral("не удалось открыть файл моделей «%1»: %2")
                    .arg(shown, file.errorString())};
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got and does not report failure itself, so the file's error
    // state is checked before the bytes are used.
    if (file.error() != QFileDevice::NoError)
        return {{},
                QStringLiteral("не удалось прочитать файл моделей «%1»: %2")
                    .arg(shown, file.errorString())};
    return {readModelRecords(bytes, ModelTable::rowCount).rows, {}};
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
