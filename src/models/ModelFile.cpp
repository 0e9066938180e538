#include "models/ModelFile.h"

#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "services/FileAccess.h"

namespace vyuneta {

namespace {

// The model that a new file starts with.
ModelRow defaultRecord() {
    return ModelRow{QStringLiteral("Простой"), QStringLiteral("50"),   QStringLiteral("50"),
                    QStringLiteral("50"),      QStringLiteral("0.5"),  QStringLiteral("1"),
                    QStringLiteral("1"),       QStringLiteral("1000"), QStringLiteral("0.005")};
}

} // namespace

LoadOutcome loadOutcomeOf(RecordsEnd end) {
    switch (end) {
    case RecordsEnd::Complete:
        return LoadOutcome::Complete;
    case RecordsEnd::NoRecords:
        return LoadOutcome::Empty;
    case RecordsEnd::BrokenRecord:
        return LoadOutcome::BrokenRecord;
    case RecordsEnd::Undecodable:
        return LoadOutcome::Undecodable;
    case RecordsEnd::TooManyRecords:
        return LoadOutcome::TableFull;
    }
    return LoadOutcome::BrokenRecord;
}

bool LoadResult::endedEarly() const {
    switch (outcome) {
    case LoadOutcome::Complete:
    case LoadOutcome::Created:
    case LoadOutcome::NotCreated:
    case LoadOutcome::Empty:
        return false;
    case LoadOutcome::BrokenRecord:
    case LoadOutcome::Undecodable:
    case LoadOutcome::TableFull:
    case LoadOutcome::ReadFailed:
        return true;
    }
    return true;
}

ModelFile::ModelFile(FileAccess& files, QString path) : files_(files), path_(std::move(path)) {}

LoadResult ModelFile::load(ModelTable& table) {
    const FileContents file = files_.read(path_);
    if (file.status == ReadStatus::Missing) {
        // The default record goes into the table too, or the rewrite at the end of this run
        // would drop it before the user ever saw it.
        const ModelRow record = defaultRecord();
        table.appendRecord(record);
        const auto failure = files_.write(path_, *writeModelRecords({record}));
        if (failure)
            return {LoadOutcome::NotCreated, *failure};
        return {LoadOutcome::Created, {}};
    }
    // After a read error the complete records read before it still count.
    const ModelRecords records = readModelRecords(file.bytes, ModelTable::rowCount);
    for (const ModelRow& row : records.rows)
        table.appendRecord(row);
    const LoadResult result = file.status == ReadStatus::Failed
                                  ? LoadResult{LoadOutcome::ReadFailed, file.failure}
                                  : LoadResult{loadOutcomeOf(records.end), {}};
    keepBackup_ = result.endedEarly();
    return result;
}

std::optional<QString> ModelFile::rewrite(const ModelTable& table) {
    const QString where = files_.absolutePath(path_);
    const auto bytes = writeModelRecords(table.models());
    if (!bytes) {
        // The save refuses such texts, so this is a last guard rather than a path in use.
        return QStringLiteral("Модели не записаны в файл \"%1\": текст модели не записывается в "
                              "кодировке Windows-1251. Файл на диске не изменён.")
            .arg(where);
    }
    if (keepBackup_) {
        // The file may hold models that the load did not take; they must outlast the rewrite.
        const QString backupWhere = files_.absolutePath(backupPath());
        const QString notReplaced = QStringLiteral(
            "\nФайл моделей не перезаписан, чтобы не потерять модели, которые из него не были "
            "прочитаны.");
        const FileContents original = files_.read(path_);
        if (original.status == ReadStatus::Failed) {
            return QStringLiteral("Не удалось прочитать файл моделей \"%1\", чтобы сохранить его "
                                  "копию \"%2\": %3.")
                       .arg(where, backupWhere, original.failure) +
                   notReplaced;
        }
        if (original.status == ReadStatus::Read) {
            if (const auto failure = files_.write(backupPath(), original.bytes)) {
                return QStringLiteral("Не удалось сохранить копию файла моделей \"%1\" в файле "
                                      "\"%2\": %3.")
                           .arg(where, backupWhere, *failure) +
                       notReplaced;
            }
        }
        keepBackup_ = false;
    }
    if (const auto failure = files_.write(path_, *bytes)) {
        return QStringLiteral("Не удалось записать модели в файл \"%1\": %2.\nФайл на диске не "
                              "изменён.")
            .arg(where, *failure);
    }
    return std::nullopt;
}

} // namespace vyuneta
