// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "models/ModelRow.h"

#include <QList>
#include <QString>

#include <optional>

namespace vyuneta {

class FileAccess;
class ModelTable;
enum class RecordsEnd;

// How the load at start went.
enum class LoadOutcome {
    Complete,     // every record of the file is in the table
    Created,      // there was no file: it was created with the default record, which is loaded
    NotCreated,   // there was no file and it could not be created; the default record is loaded
    Empty,        // the file holds no record
    BrokenRecord, // a record could not be read: the records before it are loaded
    Undecodable,  // a record is not Windows-1251 text: the records before it are loaded
    TableFull,    // the file holds more than 201 records: the first 201 are loaded
    ReadFailed,   // the file could not be opened or read to its end
    NotAFile,     // the name is a pipe, a device or a socket: not read, the default record is
                  // loaded, and the rewrite leaves it alone
};

// The load's outcome for a file whose records the reader ended this way.
LoadOutcome loadOutcomeOf(RecordsEnd end);

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Complete;
    Failure failure;   // why, where a file operation failed
    bool utf8 = false; // the file is UTF-8 text, which the rewrite writes in Windows-1251

    // Whether the file may hold models that are not in the table.
    bool endedEarly() const;
};

// The model data file "Vyunet.dat", opened by its bare name in the current directory: read into
// the table once at start, rewritten from the table at exit, merged with what is on disk then.
class ModelFile {
public:
    explicit ModelFile(FileAccess& files, QString path = QStringLiteral("Vyunet.dat"));

    // Fills the (empty) table from the file, or creates the file with the default record. The
    // temporary files that ended runs left beside the file are removed first.
    LoadResult load(ModelTable& table);

    // What the user is told at start about the load, where there is something to tell: a name
    // that is not a file, a file that could not be read to its end (a damaged record, more than
    // 201 models, a failed read), or a UTF-8 file.
    std::optional<QString> loadNotice(const LoadResult& result) const;

    // The rewrite at exit. A table that is what the load gave leaves the file as it is on disk,
    // byte for byte. Otherwise the file is read again and the table merged with it (see
    // mergeModels): another window or an editor may have written it since. The read, the merge
    // and the replace hold the lock that other windows take (a window that cannot get it in time
    // writes nothing there); a file that changes between the read and the replace is read and
    // merged again. Where that read does
    // not take in the whole file (a damaged record, more than 201 models, more than the read
    // bound, UTF-8, text but no model), the file as it stands is first kept beside it, copied a
    // piece at a time, as "Vyunet.dat.bak"; once that copy is whole on the disk, the copies kept
    // before move down a generation (".bak.1", then ".bak.2") as far as the first free place,
    // the oldest is dropped only where none is free, and a copy already kept is not kept again. A
    // read-only file, a file with other hard links, or a name that is not a file is never replaced.
    // A failure's text is a message for the user that names the file and the reason, and the old
    // file is whole. Either way unwritten() then holds the models that did not reach the file:
    // all of them after a failure, those past the 201st after a merge.
    Outcome<> rewrite(const ModelTable& table);
    const QList<ModelRow>& unwritten() const { return unwritten_; }

    // Writes models into a new file of their own, "Vyunet-unsaved-<date>-<time>.dat" (or the
    // first free "-2", "-3" after it), in the rescue folder of the file service or, where that
    // fails, beside the model file. The file that holds them, or why none does.
    Outcome<QString> rescue(const QList<ModelRow>& models);

    const QString& path() const { return path_; }
    // The file's whole name as it was at the load, for messages: the folder may be gone since.
    const QString& shownPath() const { return where_; }
    // The kept copies, 0 the newest.
    static constexpr int keptGenerations = 3;
    QString backupPath(int generation = 0) const;
    // Where a new kept copy is made whole before the older ones move on.
    QString freshBackupPath() const;

private:
    Outcome<> keepAside();

    FileAccess& files_;
    QString path_;
    QString where_;
    QList<ModelRow> loaded_; // the models as the load gave them, with their spares
    QList<ModelRow> unwritten_;
    bool leaveAlone_ = false;       // not a file: never written
    bool defaultUnwritten_ = false; // there was no file, and the default one could not be made
};

} // namespace vyuneta
