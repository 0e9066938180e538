// SPDX-License-Identifier: GPL-3.0-or-later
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
    case LoadOutcome::NotAFile:
        return false;
    }
    return true;
}

std::optional<QString> ModelFile::loadNotice(const LoadResult& result) const {
    if (result.outcome != LoadOutcome::NotAFile)
        return std::nullopt;
    const QString where = files_.absolutePath(path_);
    return QStringLiteral("Файл моделей \"%1\" не прочитан: %2.\nЗагружена модель по умолчанию. "
                          "Модели этого сеанса в него не будут записаны.")
        .arg(where, result.failure);
}

QString ModelFile::backupPath(int generation) const {
    QString path = path_ + QStringLiteral(".bak");
    if (generation > 0)
        path += u'.' + QString::number(generation);
    return path;
}

ModelFile::ModelFile(FileAccess& files, QString path) : files_(files), path_(std::move(path)) {}

LoadResult ModelFile::load(ModelTable& table) {
    const FileContents file = files_.read(path_);
    if (file.status == ReadStatus::Special) {
        // Never read, so never written: a pipe would wait, a device might never end.
        table.appendRecord(defaultRecord());
        leaveAlone_ = true;
        return {LoadOutcome::NotAFile, file.failure};
    }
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
    // A UTF-8 file is rewritten in the code page, and a file of text but no model as an empty
    // one: either way its bytes are kept.
    keepBackup_ =
        result.endedEarly() || records.utf8 || (records.rows.isEmpty() && !file.bytes.isEmpty());
    return result;
}

std::optional<QString> ModelFile::keepAside(const QString& where) {
    const FileContents original = files_.read(path_);
    if (original.status == ReadStatus::Missing)
        return std::nullopt; // nothing left to keep
    if (original.status != ReadStatus::Read) {
        return QStringLiteral("Не удалось прочитать файл моделей \"%1\", чтобы сохранить его "
                              "копию \"%2\": %3.")
            .arg(where, files_.absolutePath(backupPath()), original.failure);
    }
    const auto failed = [&](int generation, const QString& reason) {
        return QStringLiteral("Не удалось сохранить копию файла моделей \"%1\" в файле \"%2\": "
                              "%3.")
            .arg(where, files_.absolutePath(backupPath(generation)), reason);
    };
    for (int g = 0; g < keptGenerations; ++g) {
        const FileContents kept = files_.read(backupPath(g));
        if (kept.status == ReadStatus::Read && kept.bytes == original.bytes)
            return std::nullopt; // kept already
    }
    // Each older copy moves down a generation before the newer one takes its place; a copy
    // that cannot be read is not overwritten.
    for (int g = keptGenerations - 1; g > 0; --g) {
        const FileContents newer = files_.read(backupPath(g - 1));
        if (newer.status == ReadStatus::Missing)
            continue;
        if (newer.status != ReadStatus::Read)
            return failed(g - 1, newer.failure);
        if (const auto failure = files_.write(backupPath(g), newer.bytes))
            return failed(g, *failure);
    }
    if (const auto failure = files_.write(backupPath(), original.bytes))
        return failed(0, *failure);
    return std::nullopt;
}

std::optional<QString> ModelFile::rewrite(const ModelTable& table) {
    if (leaveAlone_)
        return std::nullopt;
    const QString where = files_.absolutePath(path_);
    const auto bytes = writeModelRecords(table.models());
    if (!bytes) {
        // The save refuses such texts, so this is a last guard rather than a path in use.
        return QStringLiteral("Модели не записаны в файл \"%1\": текст модели не записывается в "
                              "кодировке Windows-1251. Файл на диске не изменён.")
            .arg(where);
    }
    if (keepBackup_) {
        if (const auto failure = keepAside(where)) {
            return *failure + QStringLiteral("\nФайл моделей не перезаписан, чтобы не потерять "
                                             "модели, которые из него не были прочитаны.");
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
