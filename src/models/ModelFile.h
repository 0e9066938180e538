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

    // Writes the table's models as the new file. After a load that ended early the file as it
    // stands is first kept byte for byte beside it, as "Vyunet.dat.bak". Nothing on success;
    // else a message for the user that names the file and the reason, and the old file is whole.
    std::optional<QString> rewrite(const ModelTable& table);

    const QString& path() const { return path_; }
    QString backupPath() const { return path_ + QStringLiteral(".bak"); }

private:
    FileAccess& files_;
    QString path_;
    bool keepBackup_ = false;
};

} // namespace vyuneta
