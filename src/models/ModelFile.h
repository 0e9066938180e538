// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    QString failure; // the reason, where a file operation failed

    // Whether the file may hold models that are not in the table.
    bool endedEarly() const;
};

// The model data file "Vyunet.dat", opened by its bare name in the current directory: read into
// the table once at start, rewritten whole from the table at exit.
class ModelFile {
public:
    explicit ModelFile(FileAccess& files, QString path = QStringLiteral("Vyunet.dat"));

    // Fills the (empty) table from the file, or creates the file with the default record.
    LoadResult load(ModelTable& table);

    // What the user is told at start about the load, where there is something to tell: only a
    // name that is not a file. The load is otherwise silent.
    std::optional<QString> loadNotice(const LoadResult& result) const;

    // Writes the table's models as the new file. After a load that may have left models in the
    // file (it ended early, it loaded none from a file that was not empty) or that read a UTF-8
    // file, the file as it stands is first kept byte for byte beside it, as "Vyunet.dat.bak".
    // The copies kept before move down a generation (".bak.1", then ".bak.2"), the oldest is
    // dropped, and a copy already kept is not kept again. Nothing on success; else a message for
    // the user that names the file and the reason, and the old file is whole.
    std::optional<QString> rewrite(const ModelTable& table);

    const QString& path() const { return path_; }
    // The kept copies, 0 the newest.
    static constexpr int keptGenerations = 3;
    QString backupPath(int generation = 0) const;

private:
    std::optional<QString> keepAside(const QString& where);

    FileAccess& files_;
    QString path_;
    bool keepBackup_ = false;
    bool leaveAlone_ = false; // not a file: never written
};

} // namespace vyuneta
