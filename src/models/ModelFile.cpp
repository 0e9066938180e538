// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelFile.h"

#include "models/ModelFileFormat.h"
#include "models/ModelMerge.h"
#include "models/ModelTable.h"
#include "services/FileAccess.h"

#include <QDateTime>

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
    const QString count = QString::number(loaded_.size());
    const QString backup = files_.absolutePath(backupPath());
    QString reason;
    switch (result.outcome) {
    case LoadOutcome::NotAFile:
        return QStringLiteral("Файл моделей \"%1\" не прочитан: %2.\nЗагружена модель по "
                              "умолчанию. Модели этого сеанса в него не будут записаны: при "
                              "закрытии они сохранятся в отдельный файл.")
            .arg(where_, result.failure.text);
    case LoadOutcome::ReadFailed:
        reason = result.failure.text;
        break;
    case LoadOutcome::BrokenRecord:
        reason = QStringLiteral("запись %1 повреждена или оборвана").arg(loaded_.size() + 1);
        break;
    case LoadOutcome::Undecodable:
        reason =
            QStringLiteral("текст записи %1 не в кодировке Windows-1251").arg(loaded_.size() + 1);
        break;
    case LoadOutcome::TableFull:
        reason =
            QStringLiteral("в нём больше %1 моделей, а помещается %1").arg(ModelTable::rowCount);
        break;
    case LoadOutcome::Complete:
        if (result.utf8) {
            return QStringLiteral("Файл моделей \"%1\" записан в кодировке UTF-8. Загружено "
                                  "моделей: %2. Если за этот сеанс модели изменятся, при "
                                  "закрытии он будет записан в кодировке Windows-1251, а прежний "
                                  "файл сначала сохранён копией \"%3\".")
                .arg(where_, count, backup);
        }
        return std::nullopt;
    case LoadOutcome::Created:
    case LoadOutcome::NotCreated:
    case LoadOutcome::Empty:
        return std::nullopt;
    }
    return QStringLiteral("Файл моделей \"%1\" не прочитан до конца: %2.\nЗагружено "
                          "моделей: %3. Если за этот сеанс модели изменятся, при закрытии "
                          "файл сначала будет сохранён копией \"%4\", а если и это не "
                          "удастся, модели сеанса сохранятся в отдельный файл.")
        .arg(where_, reason, count, backup);
}

QString ModelFile::freshBackupPath() const {
    return backupPath() + QStringLiteral(".new");
}

QString ModelFile::backupPath(int generation) const {
    QString path = path_ + QStringLiteral(".bak");
    if (generation > 0)
        path += u'.' + QString::number(generation);
    return path;
}

ModelFile::ModelFile(FileAccess& files, QString path) : files_(files), path_(std::move(path)) {}

LoadResult ModelFile::load(ModelTable& table) {
    where_ = files_.absolutePath(path_);
    files_.removeLeftovers(path_);
    const FileContents file = files_.read(path_);
    const auto done = [&](LoadResult result) {
        loaded_ = table.models();
        return result;
    };
    if (file.status == ReadStatus::Special) {
        // Never read, so never written: a pipe would wait, a device might never end.
        table.appendRecord(defaultRecord());
        leaveAlone_ = true;
        return done({LoadOutcome::NotAFile, file.failure});
    }
    if (file.status == ReadStatus::Missing) {
        // The default record goes into the table too, or the rewrite at the end of this run
        // would drop it before the user ever saw it.
        const ModelRow record = defaultRecord();
        const Outcome<> written = files_.write(path_, *writeModelRecords({record}));
        // Not on disk, it is no model of this run either: a run that changes nothing leaves the
        // folder as it is, a read-only one too, and only tries to create the file once more.
        defaultUnwritten_ = !written;
        loaded_ = {record};
        table.appendRecord(record);
        if (!written)
            return {LoadOutcome::NotCreated, written.failure()};
        return {LoadOutcome::Created, {}};
    }
    // After a read error the complete records read before it still count.
    const ModelRecords records = readModelRecords(file.bytes, ModelTable::rowCount);
    for (const ModelRow& row : records.rows)
        table.appendRecord(row);
    LoadResult result = file.status == ReadStatus::Failed
                            ? LoadResult{LoadOutcome::ReadFailed, file.failure}
                            : LoadResult{loadOutcomeOf(records.end), {}};
    result.utf8 = records.utf8;
    return done(result);
}

Outcome<> ModelFile::keepAside() {
    const auto failed = [&](int generation, const QString& reason) {
        return Failure{
            FailureKind::Failed, backupPath(generation),
            QStringLiteral("Не удалось сохранить копию файла моделей \"%1\" в файле \"%2\": "
                           "%3.")
                .arg(where_, files_.absolutePath(backupPath(generation)), reason)};
    };
    for (int g = 0; g < keptGenerations; ++g) {
        if (files_.sameContents(path_, backupPath(g)))
            return Done{}; // kept already
    }
    // The new copy is made whole, and on the disk, before any kept copy moves: a failure or a
    // kill on the way leaves every kept copy where it was.
    const QString fresh = freshBackupPath();
    if (const Outcome<> copied = files_.copy(path_, fresh); !copied)
        return failed(0, copied.failure().text);
    // The older copies move down a generation, renamed, never read, only as far as the first
    // free place: the oldest is dropped only where every place is taken.
    int free = keptGenerations - 1;
    for (int g = 0; g < keptGenerations; ++g) {
        if (!files_.exists(backupPath(g))) {
            free = g;
            break;
        }
    }
    for (int g = free; g > 0; --g) {
        if (const Outcome<> moved = files_.move(backupPath(g - 1), backupPath(g)); !moved)
            return failed(g, moved.failure().text);
    }
    if (const Outcome<> moved = files_.move(fresh, backupPath()); !moved)
        return failed(0, moved.failure().text);
    return Done{};
}

Outcome<> ModelFile::rewrite(const ModelTable& table) {
    unwritten_.clear();
    const QList<ModelRow> mine = table.models();
    if (mine == loaded_) {
        // Nothing changed: the file stays as it is on disk. A default file that could not be
        // made at start is tried once more, never over a file that came meanwhile.
        if (defaultUnwritten_ && files_.create(path_, *writeModelRecords(loaded_)))
            defaultUnwritten_ = false;
        return Done{};
    }
    const auto notWritten = [&](const QList<ModelRow>& models, const QString& message) {
        unwritten_ = models;
        return Failure{FailureKind::Failed, path_, message};
    };
    if (leaveAlone_) {
        return notWritten(mine, QStringLiteral("Модели не записаны в файл \"%1\": это не обычный "
                                               "файл.")
                                    .arg(where_));
    }
    // Windows that close at the same moment take turns: each reads what the one before wrote.
    const FileLock lock = files_.lockForUpdate(path_);
    if (!lock) {
        return notWritten(mine, QStringLiteral("Модели не записаны в файл \"%1\": %2.")
                                    .arg(where_, lock.failure().text));
    }
    // A program that does not take the lock (an editor) may still write the file between the
    // read and the replace: the replace then leaves it, and the merge starts again from it.
    constexpr int attempts = 10;
    for (int attempt = 1;; ++attempt) {
        const FileContents now = files_.read(path_);
        if (now.status == ReadStatus::Special) {
            return notWritten(mine, QStringLiteral("Модели не записаны в файл \"%1\": %2.")
                                        .arg(where_, now.failure.text));
        }
        QList<ModelRow> disk = loaded_; // a file gone since: this run's models are all there is
        bool keep = false;
        if (now.status != ReadStatus::Missing) {
            const ModelRecords records = readModelRecords(now.bytes, ModelTable::rowCount);
            disk = records.rows;
            // Whatever of the file this read does not take in is kept in the copy.
            keep = now.status == ReadStatus::Failed ||
                   (records.end != RecordsEnd::Complete && records.end != RecordsEnd::NoRecords) ||
                   records.utf8 || (records.rows.isEmpty() && !now.bytes.isEmpty());
        }
        MergedModels merged;
        if (disk == loaded_)
            merged.rows = mine;
        else
            merged = mergeModels(disk, loaded_, table, ModelTable::rowCount);
        QList<ModelRow> all = merged.rows + merged.overflow;

        const auto bytes = writeModelRecords(merged.rows);
        if (!bytes) {
            // The save refuses such texts, so this is a last guard rather than a path in use.
            return notWritten(all, QStringLiteral("Модели не записаны в файл \"%1\": текст модели "
                                                  "не записывается в кодировке Windows-1251. Файл "
                                                  "на диске не изменён.")
                                       .arg(where_));
        }
        if (keep) {
            if (const Outcome<> kept = keepAside(); !kept) {
                return notWritten(all, kept.failure().text +
                                           QStringLiteral("\nФайл моделей не перезаписан, "
                                                          "чтобы не потерять модели, "
                                                          "которые из него не были "
                                                          "прочитаны."));
            }
        }
        const Outcome<Replacement> replaced = files_.writeUnchanged(path_, *bytes, now.stamp);
        const bool changed = replaced && *replaced == Replacement::Changed;
        if (changed && attempt < attempts)
            continue;
        if (!replaced || changed) {
            const QString reason = changed ? QStringLiteral("другая программа всё время его меняет")
                                           : replaced.failure().text;
            return notWritten(all, QStringLiteral("Не удалось записать модели в файл \"%1\": "
                                                  "%2.\nФайл на диске не изменён.")
                                       .arg(where_, reason));
        }
        loaded_ = merged.rows;
        unwritten_ = merged.overflow;
        return Done{};
    }
}

Outcome<QString> ModelFile::rescue(const QList<ModelRow>& models) {
    // Every text of a model came from the file or passed the save's check.
    const QByteArray bytes = writeModelRecords(models).value_or(QByteArray());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString beside = where_.left(where_.lastIndexOf(u'/'));
    QStringList folders;
    if (const QString folder = files_.rescueFolder(); !folder.isEmpty())
        folders.append(folder);
    if (!beside.isEmpty() && !folders.contains(beside))
        folders.append(beside);
    QStringList failures;
    for (const QString& folder : folders) {
        for (int n = 1; n <= 100; ++n) {
            const QString name =
                QStringLiteral("%1/Vyunet-unsaved-%2%3.dat")
                    .arg(folder, stamp, n > 1 ? u'-' + QString::number(n) : QString());
            if (files_.exists(name))
                continue;
            const Outcome<> created = files_.create(name, bytes);
            if (created)
                return name;
            // Another window that fails in the same second took the name first: the next one.
            if (files_.exists(name))
                continue;
            failures.append(QStringLiteral("\"%1\": %2").arg(name, created.failure().text));
            break;
        }
    }
    if (failures.isEmpty())
        return Failure{
            FailureKind::Failed, {}, QStringLiteral("нет папки, куда их можно записать")};
    return Failure{FailureKind::Failed, {}, failures.join(QStringLiteral("; "))};
}

} // namespace vyuneta
