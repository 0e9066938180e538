// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the model file: the reader alone, then the whole run of the program's file,
// load into the table, a run without changes, rewrite at exit, load again in the next run, two
// windows on one file, through the real ModelFile
// with the files in memory. The same bytes also lay out a hand-edited file whose records are
// known, which the reader must read to exactly those records. Any broken promise aborts, so that
// libFuzzer keeps the input.

#include "RecordLayout.h"
#include "models/ModelFile.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "support/Fakes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vyuneta;
using fuzz::LaidOutFile;
using test::FakeFiles;

namespace {

const QString dataFile = QStringLiteral("Vyunet.dat");
const QString backupFile = QStringLiteral("Vyunet.dat.bak");

void require(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "model file fuzzer: broken promise: %s\n", promise);
    std::abort();
}

// What the reader makes of any bytes, and that what it read is written and read back unchanged.
ModelRecords checkReader(const QByteArray& bytes) {
    const ModelRecords read = readModelRecords(bytes, ModelTable::rowCount);
    require(read.rows.size() <= ModelTable::rowCount, "no more records than the table holds");
    require(read.end != RecordsEnd::TooManyRecords || read.rows.size() == ModelTable::rowCount,
            "more records are reported only after a full table");
    require(read.end != RecordsEnd::NoRecords || read.rows.isEmpty(),
            "a text without records gives no records");
    for (const ModelRow& row : read.rows) {
        for (QString ModelRow::*field : modelRowFields)
            require(!(row.*field).contains(u'"'), "no field holds a double quote");
    }

    const std::optional<QByteArray> written = writeModelRecords(read.rows);
    require(written.has_value(), "every text read is written in the code page");
    const ModelRecords reread = readModelRecords(*written, ModelTable::rowCount);
    require(reread.rows == read.rows, "the written records read back to the same texts");
    require(reread.end == (read.rows.isEmpty() ? RecordsEnd::NoRecords : RecordsEnd::Complete),
            "the written records read back to their end");
    require(writeModelRecords(reread.rows) == written, "writing what was read back is stable");

    // A smaller table takes the same first records and reports that more follow.
    if (!read.rows.isEmpty()) {
        const int capacity = static_cast<int>(read.rows.size() / 2);
        const ModelRecords part = readModelRecords(bytes, capacity);
        require(part.rows == read.rows.first(capacity), "a smaller table takes the same records");
        require(part.end == RecordsEnd::TooManyRecords, "a smaller table reports more records");
    }
    return read;
}

bool holdsModel(const QList<ModelRow>& rows, const ModelRow& model) {
    return std::any_of(rows.begin(), rows.end(), [&](const ModelRow& row) {
        ModelRow withSpare = model;
        withSpare.spare = row.spare;
        return row == withSpare;
    });
}

// A run of the program on a file holding the bytes that changes nothing, one that changes the
// table, and the run after it.
void checkCycle(const QByteArray& bytes, const ModelRecords& read) {
    FakeFiles files = FakeFiles::holding(dataFile, bytes);
    ModelTable table;
    LoadResult loaded;
    {
        ModelFile file(files);
        loaded = file.load(table);
        require(loaded.outcome == loadOutcomeOf(read.end), "the load reports how the read ended");
        require(table.models() == read.rows, "the table holds exactly the records read");
        require(loaded.failure.text.isEmpty(), "a file that was read reports no file failure");
        require(files.writes.empty(), "a file that is there is only read at start");
        require(static_cast<bool>(file.rewrite(table)),
                "the end of a run without changes succeeds");
        require(files.writes.empty() && files.files.value(dataFile) == bytes,
                "a run without changes leaves the file byte for byte");
    }
    {
        // One model more, or one less where the table is full.
        ModelFile file(files);
        table = ModelTable{};
        file.load(table);
        if (table.isFull())
            table.remove(0);
        else
            table.appendModel(
                ModelRow{QStringLiteral("фаззер"), "1", "2", "3", "0.5", "1", "1", "10", {}});
        require(static_cast<bool>(file.rewrite(table)), "the rewrite of a changed table succeeds");
        require(files.files.value(dataFile) == writeModelRecords(table.models()),
                "what the run holds is what is rewritten");
        require(file.unwritten().isEmpty(), "a single window's models all fit");
        // A file that may hold unread models, was read as UTF-8, or held text but no model is
        // kept whole before the rewrite changes it; any other is not.
        const bool kept =
            loaded.endedEarly() || read.utf8 || (read.rows.isEmpty() && !bytes.isEmpty());
        if (kept)
            require(files.files.value(backupFile) == bytes, "the unread file is kept whole");
        else
            require(!files.files.contains(backupFile), "a complete load keeps no backup");
    }

    const QByteArray rewritten = files.files.value(dataFile);
    const QByteArray backup = files.files.value(backupFile);
    ModelTable next;
    ModelFile file(files);
    const LoadResult reloaded = file.load(next);
    require(reloaded.outcome ==
                (table.modelCount() == 0 ? LoadOutcome::Empty : LoadOutcome::Complete),
            "the rewritten file loads completely");
    require(next.models() == table.models(), "the next run loads what was rewritten");
    require(static_cast<bool>(file.rewrite(next)), "the second rewrite succeeds");
    require(files.files.value(dataFile) == rewritten, "an unchanged table rewrites the same bytes");
    require(files.files.value(backupFile) == backup, "a complete load leaves the backup alone");
}

// Two windows on the file: each saves a model, deletes the first where its table is full; A
// closes, then B. Neither's new model is lost.
void checkTwoWindows(const QByteArray& bytes) {
    FakeFiles files = FakeFiles::holding(dataFile, bytes);
    ModelFile a(files), b(files);
    ModelTable tableA, tableB;
    a.load(tableA);
    b.load(tableB);
    const ModelRow modelA{QStringLiteral("окно А"), "1", "2", "3", "0.5", "1", "1", "10", {}};
    const ModelRow modelB{QStringLiteral("окно Б"), "4", "5", "6", "0.5", "1", "1", "10", {}};
    for (auto [table, model] : {std::pair{&tableA, modelA}, std::pair{&tableB, modelB}}) {
        if (table->isFull())
            table->remove(0);
        table->appendModel(model);
    }
    require(static_cast<bool>(a.rewrite(tableA)), "the first window's close succeeds");
    require(a.unwritten().isEmpty(), "the first window's models fit");
    require(static_cast<bool>(b.rewrite(tableB)), "the second window's close succeeds");
    const QList<ModelRow> kept =
        readModelRecords(files.files.value(dataFile), ModelTable::rowCount).rows + b.unwritten();
    require(holdsModel(kept, modelA) && holdsModel(kept, modelB),
            "both windows' new models are in the file or kept aside");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ModelRecords read = checkReader(bytes);
    checkCycle(bytes, read);
    checkTwoWindows(bytes);

    const LaidOutFile laidOut = fuzz::layOutFile(data, size);
    const ModelRecords readLaidOut = checkReader(laidOut.bytes);
    require(readLaidOut.rows == laidOut.rows, "a hand-edited file reads to the records laid out");
    require(readLaidOut.end ==
                (laidOut.rows.isEmpty() ? RecordsEnd::NoRecords : RecordsEnd::Complete),
            "a hand-edited file reads to its end");
    checkCycle(laidOut.bytes, readLaidOut);
    return 0;
}
