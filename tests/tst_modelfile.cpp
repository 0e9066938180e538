// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/QtFileAccess.h"
#include "models/ModelFile.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "support/FailureText.h"
#include "support/Fakes.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vyuneta;
using test::contents;
using test::entries;
using test::FakeFiles;
using test::fixture;
using test::modelRecords;
using vyuneta::test::told;

namespace {

// Checks how ModelFile loads the model table at start and writes it back at close, so that what
// the file held is not lost by damage, a full disk, a read-only place or another window. The tests
// follow one path: put bytes in place, load them into a ModelTable, change the table or leave it,
// call rewrite(), then compare the file, its backups and the message. FakeFiles stands in for the
// disk where failures must be chosen exactly, while QtFileAccess works on temporary folders where
// links, permissions and special files matter. rewrite() relies on what the same ModelFile saw in
// load(), so load() comes first and each simulated run gets its own ModelFile and ModelTable.
const QString dataFile = QStringLiteral("Vyunet.dat");
const QString backupFile = QStringLiteral("Vyunet.dat.bak");

// Gives an equal row on every call, so a test can append it to the table and build the expected
// file from a second call. The Cyrillic name also takes the text encoding through each rewrite.
ModelRow newModel() {
    return ModelRow{QStringLiteral("Новая"), "10", "20", "30", "0.1", "2", "3", "400", {}};
}

// Replaces whatever the file held, and the QFile closes on return, so the bytes are on disk before
// the code under test reads them. A failed check leaves only this helper: the test is marked
// failed, but its body goes on.
void writeDisk(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the test in a fresh folder as the current directory, where the program opens its file.
class CurrentFolder {
public:
    // The old folder is recorded before the body switches to the new one, since members are
    // initialised before the constructor body runs. From then on a relative name such as dataFile
    // lands in the temporary folder.
    CurrentFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    // The destructor body runs before dir_ is destroyed, so the process has left the folder by the
    // time QTemporaryDir removes it.
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

} // namespace

// Lets LoadOutcome be a column type in the data tables and be read by QFETCH. It has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(vyuneta::LoadOutcome)

class TestModelFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it fills the rows for the test of the same name, which then runs once per row.
    void defaultRecordOutlastsTheFirstRun();
    void defaultRecordLoadedWhenTheFileCannotBeCreated();
    void backupKeptOnlyAfterAnEarlyEnd_data();
    void backupKeptOnlyAfterAnEarlyEnd();
    void unreadableFileIsNeverReplaced();
    void failedWriteLeavesTheOldFileWhole_data();
    void failedWriteLeavesTheOldFileWhole();

    void diskFirstRunAndBackup();
    void diskFailureLeavesTheOldFileWhole_data();
    void diskFailureLeavesTheOldFileWhole();

    void utf8FileWithByteOrderMarkIsRead_data();
    void utf8FileWithByteOrderMarkIsRead();
    void keptCopiesOfDifferentFilesAreNotOverwritten();
    void fileWithoutModelsIsKeptBeforeItIsEmptied_data();
    void fileWithoutModelsIsKeptBeforeItIsEmptied();
    void specialFileIsNotReadAndNeverReplaced_data();
    void specialFileIsNotReadAndNeverReplaced();
    void danglingLinkCreatesItsTarget();
    void readStopsAtItsBound();

    void startNoticeForEveryFileNotReadWhole_data();
    void startNoticeForEveryFileNotReadWhole();
    void unchangedRunWithoutAFileWritesNothing_data();
    void unchangedRunWithoutAFileWritesNothing();
    void readOnlyDiskIsNotCalledAReadOnlyFile_data();
    void readOnlyDiskIsNotCalledAReadOnlyFile();

    void closeMergesWithTheFileOnDisk_data();
    void closeMergesWithTheFileOnDisk();
    void leftoversOfEndedRunsAreRemovedAtStart();
};

// With no file there, load() both fills the table with the default record and writes the file at
// once. The rewrite of the untouched table must then leave the same bytes and make no backup.
void TestModelFile::defaultRecordOutlastsTheFirstRun() {
    FakeFiles files;
    ModelFile file(files);
    ModelTable table;
    QCOMPARE(file.load(table).outcome, LoadOutcome::Created);
    QCOMPARE(files.files.value(dataFile), fixture("default.dat"));
    QCOMPARE(table.modelCount(), 1);
    QCOMPARE(table.row(0).modelName, QStringLiteral("Простой"));
    QCOMPARE(table.row(0).spare, QStringLiteral("0.005"));
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile), fixture("default.dat"));
    QVERIFY(!files.files.contains(backupFile));
}

void TestModelFile::defaultRecordLoadedWhenTheFileCannotBeCreated() {
    FakeFiles files;
    // Entries in writeFailures are used up one per write. This one hits the write inside load(),
    // so the later rewrite finds none left and succeeds.
    files.writeFailures.push_back(QStringLiteral("нет прав на запись в папку"));
    ModelFile file(files);
    ModelTable table;
    const LoadResult result = file.load(table);
    QCOMPARE(result.outcome, LoadOutcome::NotCreated);
    // Failing to create the file does not count as an early end: there was no content that could
    // have been left unread.
    QVERIFY(!result.endedEarly());
    QCOMPARE(table.modelCount(), 1);
    QVERIFY(files.files.isEmpty());
    // The rewrite at exit tries again.
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile), fixture("default.dat"));
}

void TestModelFile::backupKeptOnlyAfterAnEarlyEnd_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<LoadOutcome>("outcome");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<bool>("backup");
    QTest::newRow("complete file: no backup")
        << fixture("three-records.dat") << LoadOutcome::Complete << 3 << false;
    QTest::newRow("empty file: nothing to keep")
        << QByteArray() << LoadOutcome::Empty << 0 << false;
    // The table holds 201 models, so record 202 is never loaded and a rewrite from the table alone
    // would lose it. The backup is the only place it survives.
    QTest::newRow("202 records: the 202nd is kept in the backup")
        << modelRecords(202) << LoadOutcome::TableFull << 201 << true;
    // Cutting 7 bytes off the end damages only the fourth record, so three load and the outcome is
    // BrokenRecord.
    QTest::newRow("file cut inside a record")
        << modelRecords(4).chopped(7) << LoadOutcome::BrokenRecord << 3 << true;
}

void TestModelFile::backupKeptOnlyAfterAnEarlyEnd() {
    QFETCH(QByteArray, original);
    QFETCH(LoadOutcome, outcome);
    QFETCH(int, loaded);
    QFETCH(bool, backup);
    FakeFiles files = FakeFiles::holding(dataFile, original);
    // A backup from an earlier run lets the test tell apart a backup left alone, one overwritten
    // and one moved down to the next place.
    files.files.insert(backupFile, "an older backup");
    ModelFile file(files);
    ModelTable table;
    const LoadResult result = file.load(table);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.endedEarly(), backup);
    QCOMPARE(table.modelCount(), loaded);
    QCOMPARE(files.writes, std::vector<QString>{}); // a file that is there is only read at start
    // The table has to differ from what was loaded, or the rewrite would have nothing to save. An
    // empty table has no row to remove, so it gets one instead.
    if (loaded > 0)
        table.remove(0);
    else
        table.appendModel(newModel());
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(backupFile), backup ? original : QByteArray("an older backup"));
    // The file holds just what the table holds now: for 202 records, 201 were loaded and one
    // removed, so 200 are written.
    QCOMPARE(files.files.value(dataFile), *writeModelRecords(table.models()));
    if (backup) { // the older backup moves down, the new one is in place before the file is
                  // replaced
        QCOMPARE(files.files.value(file.backupPath(1)), QByteArray("an older backup"));
        // The order is the point here. The new copy is first written under its own name, then the
        // older backup moves down, then the copy takes the backup's name, and the data file comes
        // last. A stop at any earlier step leaves the data file as it was.
        QCOMPARE(files.writes, (std::vector<QString>{file.freshBackupPath(), file.backupPath(1),
                                                     backupFile, dataFile}));
    }
}

void TestModelFile::unreadableFileIsNeverReplaced() {
    FakeFiles files = FakeFiles::holding(dataFile, modelRecords(3));
    // The bytes stay in the fake while reading them fails, so the last check can show they were
    // not touched.
    files.readFailure = QStringLiteral("ошибка чтения");
    ModelFile file(files);
    ModelTable table;
    const LoadResult result = file.load(table);
    QCOMPARE(result.outcome, LoadOutcome::ReadFailed);
    QCOMPARE(result.failure.text, QStringLiteral("ошибка чтения"));
    // An unreadable file counts as ended early, like a damaged one. It differs at the rewrite: its
    // content cannot be copied to a backup, so the rewrite is refused.
    QVERIFY(result.endedEarly());
    // Said at start, not only when the close cannot keep the file.
    const auto notice = file.loadNotice(result);
    QVERIFY(notice);
    QVERIFY2(notice->contains(QStringLiteral("/somewhere/Vyunet.dat")) &&
                 notice->contains(QStringLiteral("ошибка чтения")),
             qPrintable(*notice));
    table.appendModel(newModel());
    const auto failure = told(file.rewrite(table));
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("/somewhere/Vyunet.dat")), qPrintable(*failure));
    QVERIFY(failure->contains(QStringLiteral("ошибка чтения")));
    // Not one write was tried, neither for a backup nor for the data file, although the table had
    // a new model to save.
    QVERIFY(files.writes.empty());
    QCOMPARE(files.files.value(dataFile), modelRecords(3));
}

void TestModelFile::failedWriteLeavesTheOldFileWhole_data() {
    QTest::addColumn<QByteArray>("original");
    // Counted from 0. Three complete records need no backup, so write 0 is the data file itself.
    // With 202 records write 0 is the backup copy, and failing write 1 means the backup went
    // through first.
    QTest::addColumn<int>("failingWrite"); // which write of the rewrite fails
    QTest::addColumn<QString>("named");    // the file the message names
    QTest::newRow("full disk on the rewrite") << modelRecords(3) << 0 << "/somewhere/Vyunet.dat";
    QTest::newRow("full disk on the rewrite after the backup")
        << modelRecords(202) << 1 << "/somewhere/Vyunet.dat";
    // Without the backup the 202nd record would be lost, so a failure there must stop the rewrite
    // before the data file, and the message must name the backup rather than the data file.
    QTest::newRow("backup cannot be written: the file is not replaced")
        << modelRecords(202) << 0 << "/somewhere/Vyunet.dat.bak";
}

void TestModelFile::failedWriteLeavesTheOldFileWhole() {
    QFETCH(QByteArray, original);
    QFETCH(int, failingWrite);
    QFETCH(QString, named);
    FakeFiles files = FakeFiles::holding(dataFile, original);
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    table.remove(0);
    // An empty entry lets one write succeed, so this many of them place the failure on the chosen
    // write. For failingWrite 1 the queue is: succeed, fail.
    for (int i = 0; i < failingWrite; ++i)
        files.writeFailures.push_back(std::nullopt);
    files.writeFailures.push_back(QStringLiteral("не хватает места на диске"));
    const auto failure = told(file.rewrite(table));
    QVERIFY(failure);
    QVERIFY2(failure->contains(named), qPrintable(*failure));
    QVERIFY(failure->contains(QStringLiteral("не хватает места на диске")));
    // Whichever write failed, the data file still has its first bytes. The second rewrite() on the
    // same object then works, so a failure must not leave the ModelFile unable to save.
    QCOMPARE(files.files.value(dataFile), original);
    // Tried again, it goes through.
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile), *writeModelRecords(table.models()));
}

// Goes through first run, overfull file and backup on a real disk. The inner block ends the first
// run before the file is replaced, and the second ModelFile starts with no memory of it.
void TestModelFile::diskFirstRunAndBackup() {
    CurrentFolder folder;
    QtFileAccess disk;
    {
        ModelFile file(disk);
        ModelTable table;
        QCOMPARE(file.load(table).outcome, LoadOutcome::Created);
        QCOMPARE(contents(folder.path() + u'/' + dataFile), fixture("default.dat"));
    }
    writeDisk(dataFile, modelRecords(202));
    ModelFile file(disk);
    ModelTable table;
    QCOMPARE(file.load(table).outcome, LoadOutcome::TableFull);
    // The 201 loaded rows have indexes 0 to 200, so this removes the last one. The first 200
    // records remain, which is why the file must equal modelRecords(200) while the backup keeps
    // all 202.
    table.remove(200);
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(contents(backupFile), modelRecords(202));
    QCOMPARE(contents(dataFile), modelRecords(200));
    // Only the two names may remain: the copy made on the way to the backup must not be left lying
    // in the folder.
    QCOMPARE(entries(folder.path()), (QStringList{dataFile, backupFile}));
}

void TestModelFile::diskFailureLeavesTheOldFileWhole_data() {
    QTest::addColumn<QString>("cause");
    QTest::newRow("write cut short by a full disk is never committed") << "limit";
    QTest::newRow("folder without write permission") << "readonly";
    QTest::newRow("the data file is a folder") << "folder";
}

// Each cause makes the real system refuse the rewrite in a different way. Afterwards the message
// must give the full path, and the folder must look as it did before.
void TestModelFile::diskFailureLeavesTheOldFileWhole() {
    QFETCH(QString, cause);
    CurrentFolder folder;
    const QByteArray original = fixture("three-records.dat");
    if (cause == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(dataFile));
    else
        writeDisk(dataFile, original);
    QtFileAccess disk;
    ModelFile file(disk);
    ModelTable table;
    file.load(table);
    // Twenty more rows give the rewrite something to save and make the new file far longer than
    // the 100 bytes allowed in the "limit" case.
    for (int i = 0; i < 20; ++i)
        table.appendModel(newModel());

    std::optional<QString> failure;
    if (cause == QLatin1String("limit")) {
        // Writes beyond 100 bytes fail as on a full disk; the signal that would end the process
        // is ignored so that the write reports the error.
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
        failure = told(file.rewrite(table));
        // The limit applies to the whole process, so it is lifted before any check runs: test
        // output sent to a file would hit it too. The signal gets its old handling back only once
        // the limit is gone.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);
    } else if (cause == QLatin1String("readonly")) {
        // Root may write to the folder whatever its permission bits say, so the expected failure
        // would not come.
        if (geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        failure = told(file.rewrite(table));
        // Write permission comes back before the checks, because a failed check returns at once
        // and QTemporaryDir could not then delete the files in the folder.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        failure = told(file.rewrite(table));
    }

    QVERIFY(failure);
    const QString where = QDir::toNativeSeparators(QDir(folder.path()).absoluteFilePath(dataFile));
    QVERIFY2(failure->contains(where), qPrintable(*failure));
    if (cause == QLatin1String("folder")) {
        QVERIFY(QFileInfo(dataFile).isDir());
        QCOMPARE(entries(folder.path()), QStringList{dataFile});
    } else {
        QCOMPARE(contents(dataFile), original);
        QCOMPARE(entries(folder.path()), QStringList{dataFile}); // no half-written file left behind
    }
}

void TestModelFile::utf8FileWithByteOrderMarkIsRead_data() {
    QTest::addColumn<QString>("names"); // of the records in the file, "|" between them
    QTest::addColumn<int>("loaded");
    QTest::newRow("Cyrillic names") << "Простой|Звезда «ёж»|Цветок" << 3;
    // Reading stops at the first name that does not fit, so the third record is not loaded either,
    // although its own name would fit. Hence 1 and not 2.
    QTest::newRow("a name Windows-1251 cannot hold: the records before it")
        << "Простой|Звезда 漢|Цветок" << 1;
}

// As a text editor saves it: UTF-8 with the byte order mark in front.
void TestModelFile::utf8FileWithByteOrderMarkIsRead() {
    QFETCH(QString, names);
    QFETCH(int, loaded);
    QByteArray original = "\xEF\xBB\xBF";
    QList<ModelRow> expected;
    // Builds the file bytes and the rows expected from them side by side. A change to the field
    // values in one has to be made in the other.
    for (const QString& name : names.split(u'|')) {
        original +=
            "\"" + name.toUtf8() + "\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"з\"\r\n";
        expected.append(ModelRow{name, "1", "2", "3", "0.5", "1", "1", "200", QStringLiteral("з")});
    }
    FakeFiles files = FakeFiles::holding(dataFile, original);
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    QCOMPARE(table.models(), expected.first(loaded));
    // Unchanged, it stays as the editor saved it; with a new model it is rewritten.
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    // The rewrite leaves an unchanged table's file alone even when only one of three records was
    // loaded, so merely opening and closing the program loses nothing.
    QCOMPARE(files.files.value(dataFile), original);
    table.appendModel(newModel());
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile),
             *writeModelRecords(expected.first(loaded) + QList<ModelRow>{newModel()}));
    // The backup is expected in both rows, also where all three names were loaded: the rewrite
    // replaces the editor's file, and its exact bytes are kept.
    QCOMPARE(files.files.value(backupFile), original);
}

// Each run loads a different damaged file and saves a model: every file is kept, the oldest
// dropped after three, and the same file twice is kept once.
void TestModelFile::keptCopiesOfDifferentFilesAreNotOverwritten() {
    FakeFiles files;
    // One call is one full run of the program, with a ModelFile of its own that knows of earlier
    // runs only through the files. A failed check returns from the lambda, not from the test.
    const auto run = [&files](const QByteArray& damaged) {
        files.files.insert(dataFile, damaged);
        ModelFile file(files);
        ModelTable table;
        QVERIFY(file.load(table).endedEarly());
        table.appendModel(newModel());
        QCOMPARE(told(file.rewrite(table)), std::nullopt);
    };
    // The unfinished record makes each load end early, and the differing number of whole records
    // makes the four contents distinct, so each copy can be recognised later.
    const QByteArray a = modelRecords(2) + "\"cut", b = modelRecords(3) + "\"cut",
                     c = modelRecords(4) + "\"cut", d = modelRecords(5) + "\"cut";
    run(a);
    run(b);
    run(c);
    const QString older = backupFile + QStringLiteral(".1"),
                  oldest = backupFile + QStringLiteral(".2");
    // The newest copy has the plain backup name and age grows with the number: after a, b, c the
    // places hold c, b, a. Run d pushes all down by one and a drops out, giving d, c, b.
    QCOMPARE(files.files.value(backupFile), c);
    QCOMPARE(files.files.value(older), b);
    QCOMPARE(files.files.value(oldest), a);
    run(d);
    QCOMPARE(files.files.value(backupFile), d);
    QCOMPARE(files.files.value(older), c);
    QCOMPARE(files.files.value(oldest), b);
    // The file equals the newest copy, so nothing moves. If it were stored again, d would fill two
    // places and b would be pushed out.
    run(d);
    QCOMPARE(files.files.value(backupFile), d);
    QCOMPARE(files.files.value(older), c);
    QCOMPARE(files.files.value(oldest), b);
    // The data file and three copies, with no fourth copy and no temporary name left over.
    QCOMPARE(files.files.size(), 4);
}

void TestModelFile::fileWithoutModelsIsKeptBeforeItIsEmptied_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("blank lines and spaces") << QByteArray("\r\n   \r\n\r\n");
    QTest::newRow("only a byte order mark") << QByteArray("\xEF\xBB\xBF");
}

// These files give no models but are not zero bytes long, so they are kept before being replaced.
// A truly empty file has nothing to keep and gets no backup.
void TestModelFile::fileWithoutModelsIsKeptBeforeItIsEmptied() {
    QFETCH(QByteArray, original);
    FakeFiles files = FakeFiles::holding(dataFile, original);
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    QCOMPARE(table.modelCount(), 0);
    table.appendModel(newModel());
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile), *writeModelRecords({newModel()}));
    QCOMPARE(files.files.value(backupFile), original);
}

void TestModelFile::specialFileIsNotReadAndNeverReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked"); // "Vyunet.dat" a link to the node
    QTest::newRow("a pipe") << "pipe" << false;
    QTest::newRow("a link to a pipe") << "pipe" << true;
    QTest::newRow("a private zero device") << "zero" << false;
    QTest::newRow("a link to a private zero device") << "zero" << true;
}

void TestModelFile::specialFileIsNotReadAndNeverReplaced() {
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    CurrentFolder folder;
    // In the linked rows the special file has a name of its own and dataFile is a link to it.
    // Otherwise dataFile is the special file itself.
    const QString node = linked ? QStringLiteral("node") : dataFile;
    const bool pipe = kind == u"pipe";
    if (pipe)
        QVERIFY(test::makeFifo(node));
    else if (!test::makeCharDevice(node, 1, 5))
        QSKIP("making a device node of the test's own needs root");
    if (linked)
        QVERIFY(QFile::link(node, dataFile));
    // Should the load wait in open() for a writer, one comes after two seconds, so that the test
    // fails rather than hangs.
    std::atomic<bool> loading{true};
    // Waits up to 200 times 10 ms, two seconds, and stops early once the load is done. Both
    // threads use the flag, so it is atomic.
    std::thread rescue([&] {
        for (int i = 0; i < 200 && loading; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (pipe && loading) {
            // With O_NONBLOCK this open fails at once when nobody is reading the pipe, so the
            // helper cannot hang itself. If the load is waiting, the open succeeds and wakes it,
            // and the close then ends its input.
            const int fd = ::open(QFile::encodeName(node).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    // Caps a read at 1048576 bytes. A zero device has no end, so a load that did read it would
    // still stop and fail the checks below.
    QtFileAccess disk(1 << 20);
    ModelFile file(disk);
    ModelTable table;
    QElapsedTimer timer;
    timer.start();
    const LoadResult result = file.load(table);
    // Cleared before join(), so the helper leaves its loop within about one 10 ms sleep instead of
    // adding its two seconds to the measured time.
    loading = false;
    rescue.join();
    // The bound is half the two seconds after which the helper steps in, so a load that had to be
    // woken cannot pass.
    QVERIFY2(timer.elapsed() < 1000, "the load waited for the node");
    QCOMPARE(result.outcome, LoadOutcome::NotAFile);
    const std::optional<QString> notice = file.loadNotice(result);
    QVERIFY(notice);
    QVERIFY2(notice->contains(pipe ? QStringLiteral("канал") : QStringLiteral("устройство")),
             qPrintable(*notice));
    // The table is filled with the default record as on a first run, so the program stays usable
    // although nothing was read.
    QCOMPARE(table.modelCount(), 1);
    QCOMPARE(table.row(0).modelName, QStringLiteral("Простой"));

    table.appendModel(newModel());
    const auto failure = told(file.rewrite(table));
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("не обычный файл")), qPrintable(*failure));
    // As the rewrite was refused, unwritten() must give the whole table, default record and new
    // model alike.
    QCOMPARE(file.unwritten(), table.models()); // for the rescue file
    QVERIFY(pipe ? test::isFifo(node) : test::isCharDevice(node));
    if (linked)
        QVERIFY(QFileInfo(dataFile).isSymLink());
    const QStringList left = entries(folder.path());
    // The link and its node make two entries, a node under the data file's name makes one. More
    // would mean that a backup or temporary file was created.
    QCOMPARE(left.size(), linked ? 2 : 1);
}

void TestModelFile::danglingLinkCreatesItsTarget() {
    CurrentFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("models")));
    // The target's folder exists but the target does not. The first run must create
    // models/mine.dat through the link rather than put a plain file in the link's place.
    QVERIFY(QFile::link(QStringLiteral("models/mine.dat"), dataFile));
    QtFileAccess disk;
    {
        ModelFile file(disk);
        ModelTable table;
        QCOMPARE(file.load(table).outcome, LoadOutcome::Created);
        table.appendModel(newModel());
        QCOMPARE(told(file.rewrite(table)), std::nullopt);
    }
    QVERIFY(QFileInfo(dataFile).isSymLink());
    ModelTable again;
    ModelFile file(disk);
    QCOMPARE(file.load(again).outcome, LoadOutcome::Complete);
    // The default record from the first run plus the added model, read back through the link by a
    // new ModelFile.
    QCOMPARE(again.modelCount(), 2);
    QCOMPARE(contents(QStringLiteral("models/mine.dat")), contents(dataFile));
    // Any temporary file used for the rewrite must be gone from the target's folder as well.
    QCOMPARE(entries(folder.path() + QStringLiteral("/models")),
             QStringList{QStringLiteral("mine.dat")});
}

// A file past the bound counts as one not read to its end: said at start, left alone by a run
// that changes nothing, and kept whole, copied a piece at a time, before a run with changes
// replaces it.
void TestModelFile::readStopsAtItsBound() {
    CurrentFolder folder;
    // The bound of 1000 bytes falls within the 2000 spaces, so the first three records are read
    // whole and the fourth lies beyond it. The cut therefore damages no record, and only the read
    // status shows that something is missing.
    const QByteArray original = modelRecords(3) + QByteArray(2000, ' ') + modelRecords(1);
    writeDisk(dataFile, original);
    QtFileAccess disk(1000);
    const FileContents read = disk.read(dataFile);
    QCOMPARE(read.status, ReadStatus::Failed);
    // A read that stops at the bound reports failure but still hands over the bytes it got, which
    // is how three models can be loaded from it.
    QCOMPARE(read.bytes, original.left(1000));
    QVERIFY2(read.failure.text.contains(QStringLiteral("не до конца")),
             qPrintable(read.failure.text));
    ModelFile file(disk);
    ModelTable table;
    const LoadResult result = file.load(table);
    QCOMPARE(result.outcome, LoadOutcome::ReadFailed);
    const auto notice = file.loadNotice(result);
    QVERIFY(notice);
    QVERIFY2(notice->contains(QStringLiteral("не до конца")), qPrintable(*notice));
    QCOMPARE(table.modelCount(), 3);
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(contents(dataFile), original);
    table.appendModel(newModel());
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    // The backup has all of the original, including the fourth record that load() never saw, so it
    // must be copied from the file and not from the bytes read at start. The new data file has
    // only the three loaded models and the added one.
    QCOMPARE(contents(backupFile), original);
    QCOMPARE(contents(dataFile), *writeModelRecords(table.models()));
}

namespace {

// Models named in a line: "One Two=7" is One with radius A 1 and Two with radius A 7;
// "m*3" is m1, m2, m3.
QList<ModelRow> named(const QString& line) {
    QList<ModelRow> models;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        // Without "=" the value is empty and the first radius falls back to "1". So "Two" always
        // gives the same row, and "Two=5" one with the same name but not equal to it.
        const QString name = word.section(u'=', 0, 0), value = word.section(u'=', 1, 1);
        const auto model = [&](const QString& n) {
            return ModelRow{
                n, value.isEmpty() ? QStringLiteral("1") : value, "2", "3", "0.5", "1", "1", "200",
                {}};
        };
        if (name.contains(u'*')) {
            // Counts from 1 up to and including the number after the star, so "b*197" gives b1 to
            // b197.
            for (int i = 1; i <= name.section(u'*', 1).toInt(); ++i)
                models.append(model(name.section(u'*', 0, 0) + QString::number(i)));
        } else {
            models.append(model(name));
        }
    }
    return models;
}

} // namespace

// Window A loads "One Two Three"; before A closes, another window (or an editor) writes the file
// on disk; A's close then merges.
void TestModelFile::startNoticeForEveryFileNotReadWhole_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("told"); // a part of the notice; empty: none
    QTest::newRow("a complete file: nothing") << modelRecords(3) << QString();
    // Three whole records come before the unfinished one, so the notice has to speak of record 4.
    QTest::newRow("a damaged record") << modelRecords(3) + "\"cut"
                                      << "запись 4 повреждена";
    QTest::newRow("more than 201 models") << modelRecords(202) << "больше 201 моделей";
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xEF\xBB\xBF") + modelRecords(2) << "в кодировке UTF-8";
    // The three bytes of the name are valid UTF-8 for a character outside Windows-1251. The notice
    // must differ from that of the row above, where the whole file could be read.
    QTest::newRow("UTF-8 that Windows-1251 cannot hold")
        << QByteArray("\xEF\xBB\xBF") + modelRecords(1) +
               "\"\xE2\x98\x83\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"\"\r\n"
        << "не в кодировке Windows-1251";
}

void TestModelFile::startNoticeForEveryFileNotReadWhole() {
    QFETCH(QByteArray, original);
    QFETCH(QString, told);
    FakeFiles files = FakeFiles::holding(dataFile, original);
    ModelFile file(files);
    ModelTable table;
    const auto notice = file.loadNotice(file.load(table));
    // Checked in both directions: a complete file must give no notice, and each other row must
    // give one.
    QCOMPARE(notice.has_value(), !told.isEmpty());
    if (notice) {
        QVERIFY2(notice->contains(told), qPrintable(*notice));
        QVERIFY2(notice->contains(QStringLiteral("/somewhere/Vyunet.dat")), qPrintable(*notice));
    }
}

void TestModelFile::unchangedRunWithoutAFileWritesNothing_data() {
    QTest::addColumn<bool>("onDisk"); // a read-only mount of the test's own, else files in memory
    QTest::newRow("a folder where nothing can be written") << false;
    QTest::newRow("a read-only file system") << true;
}

// There is no file and none can be made: a run that changes nothing says nothing, keeps no
// rescue file and ends well.
void TestModelFile::unchangedRunWithoutAFileWritesNothing() {
    QFETCH(bool, onDisk);
    QTemporaryDir folder;
    test::TinyDisk disk(folder.path(), 64);
    QtFileAccess realFiles;
    FakeFiles fakeFiles;
    // The conditions are tried in order, so the disk is made read-only only in the row that needs
    // it and only if the mount worked.
    if (onDisk && !(disk.mounted() && disk.makeReadOnly()))
        QSKIP("a read-only file system needs a tmpfs of the test's own, which only root can mount");
    fakeFiles.writeFailures.push_back(QStringLiteral("нет права записи в папку"));
    fakeFiles.createFailures.insert(QStringLiteral("/ro"), QStringLiteral("нет права записи"));
    // The cast gives both branches the common base type. Without it the conditional would have two
    // unrelated reference types and not compile.
    FileAccess& files = onDisk ? static_cast<FileAccess&>(realFiles) : fakeFiles;
    ModelFile file(files, onDisk ? folder.filePath(dataFile) : QStringLiteral("/ro/Vyunet.dat"));
    ModelTable table;
    QCOMPARE(file.load(table).outcome, LoadOutcome::NotCreated);
    QCOMPARE(table.modelCount(), 1);
    // The table has the default record and no file holds it, yet this is no failure: the user
    // changed nothing, so there is nothing to report and nothing for unwritten() to return.
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QVERIFY(file.unwritten().isEmpty());
    if (onDisk)
        QCOMPARE(entries(folder.path()), QStringList{});
    else
        QVERIFY(fakeFiles.files.isEmpty());
}

void TestModelFile::readOnlyDiskIsNotCalledAReadOnlyFile_data() {
    QTest::addColumn<bool>("mountReadOnly"); // else the file is made read-only (chmod 444)
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("notTold");
    QTest::newRow("a read-only file") << false << "файл доступен только для чтения"
                                      << "диск доступен только для чтения";
    QTest::newRow("a read-only file system") << true << "диск доступен только для чтения"
                                             << "файл доступен только для чтения";
}

void TestModelFile::readOnlyDiskIsNotCalledAReadOnlyFile() {
    QFETCH(bool, mountReadOnly);
    QFETCH(QString, told);
    QFETCH(QString, notTold);
    QTemporaryDir folder;
    test::TinyDisk disk(folder.path(), 64);
    if (mountReadOnly && !disk.mounted())
        QSKIP("a read-only file system needs a tmpfs of the test's own, which only root can mount");
    const QString path = folder.filePath(dataFile);
    writeDisk(path, modelRecords(2));
    // The file is written first, since nothing can be put on the disk once it is read-only. In the
    // other row the folder stays writable, so a rename over the file could succeed. The refusal
    // expected below is what protects it.
    if (mountReadOnly)
        QVERIFY(disk.makeReadOnly());
    else
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    QtFileAccess files;
    ModelFile file(files, path);
    ModelTable table;
    file.load(table);
    table.appendModel(newModel());
    // The name is qualified because the local string told, fetched above, hides the function of
    // that name.
    const auto failure = test::told(file.rewrite(table));
    QVERIFY(failure);
    QVERIFY2(failure->contains(told), qPrintable(*failure));
    // The two causes need different remedies, so the message must name the right one and must not
    // mention the other.
    QVERIFY2(!failure->contains(notTold), qPrintable(*failure));
    QCOMPARE(contents(path), modelRecords(2));
}

void TestModelFile::closeMergesWithTheFileOnDisk_data() {
    QTest::addColumn<QString>("disk");     // the file when A closes
    QTest::addColumn<QString>("deletes");  // A's deletes
    QTest::addColumn<QString>("saves");    // then A's saves
    QTest::addColumn<QString>("expected"); // the file after A's close
    QTest::addColumn<QString>("overflow"); // what did not fit
    QTest::newRow("add/add: both new models stay") << "One Two Three Beta"
                                                   << ""
                                                   << "Alpha"
                                                   << "One Two Three Beta Alpha"
                                                   << "";
    QTest::newRow("delete/add: the other's new model stays") << "One Two Three Beta"
                                                             << "Two"
                                                             << ""
                                                             << "One Three Beta"
                                                             << "";
    // A loaded Two, but it is gone from the disk at close. A did not add or change it, so the
    // merge follows the disk and only Alpha, new in A, is appended.
    QTest::newRow("the other deleted: A does not bring it back") << "One Three"
                                                                 << ""
                                                                 << "Alpha"
                                                                 << "One Three Alpha"
                                                                 << "";
    // Star was not in the file A loaded, so A's Star=9 replaces the other window's Star=8 where it
    // stands, between Three and Beta, instead of being added at the end.
    QTest::newRow("same name saved in both: the last to close wins, in place")
        << "One Two Three Star=8 Beta"
        << ""
        << "Star=9"
        << "One Two Three Star=9 Beta"
        << "";
    // Two was there when A started, so Two=5 is an extra model that A made on purpose. It is
    // appended and the first Two stays.
    QTest::newRow("a second model of a name A had is a duplicate A kept")
        << "One Two Three Beta"
        << ""
        << "Two=5"
        << "One Two Three Beta Two=5"
        << "";
    // A deleted Two with radius 1, but the disk now has Two=6. That is not the row A deleted, so
    // it is kept.
    QTest::newRow("the other changed a model A deleted: the change stays") << "One Two=6 Three"
                                                                           << "Two"
                                                                           << ""
                                                                           << "One Two=6 Three"
                                                                           << "";
    QTest::newRow("both deleted the same model") << "One Three"
                                                 << "Two"
                                                 << ""
                                                 << "One Three"
                                                 << "";
    // The disk has 3 + 197 = 200 models, which leaves room for one. Alpha takes it, and Beta and
    // Gamma go to the overflow in the order they were saved.
    QTest::newRow("201 reached: what does not fit is kept aside") << "One Two Three b*197"
                                                                  << ""
                                                                  << "Alpha Beta Gamma"
                                                                  << "One Two Three b*197 Alpha"
                                                                  << "Beta Gamma";
}

void TestModelFile::closeMergesWithTheFileOnDisk() {
    QFETCH(QString, disk);
    QFETCH(QString, deletes);
    QFETCH(QString, saves);
    QFETCH(QString, expected);
    QFETCH(QString, overflow);
    FakeFiles files = FakeFiles::holding(dataFile, *writeModelRecords(named("One Two Three")));
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    // Changes the file behind the back of the ModelFile that has already loaded it, as a second
    // window would. The merge then has three states to compare: what A loaded, what A holds now
    // and what is on disk.
    files.files.insert(dataFile, *writeModelRecords(named(disk)));
    for (const ModelRow& gone : named(deletes)) {
        const QList<ModelRow> now = table.models();
        // indexOf compares whole rows, so names under deletes must be written without "=" to match
        // what was loaded. The list is taken afresh each time because a removal shifts the
        // indexes.
        table.remove(static_cast<int>(now.indexOf(gone)));
    }
    for (const ModelRow& model : named(saves))
        table.appendModel(model);
    // Rows that do not fit are not a failed rewrite: it still reports success, and the caller
    // learns of them only through unwritten().
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    QCOMPARE(files.files.value(dataFile), *writeModelRecords(named(expected)));
    QCOMPARE(file.unwritten(), named(overflow));
}

void TestModelFile::leftoversOfEndedRunsAreRemovedAtStart() {
    CurrentFolder folder;
    writeDisk(dataFile, modelRecords(1));
    // The temporary of a rewrite killed before its rename, by a run that has ended, and one of a
    // copy that still runs (this test).
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    QVERIFY(ended > 0 && ::waitpid(ended, nullptr, 0) == ended);
    const QString leftover = QStringLiteral(".vyuneta-%1-a1b2c3.tmp").arg(ended);
    // The parent process lives on while the test runs, so its id marks a temporary that may still
    // be in use and must stay.
    const QString running = QStringLiteral(".vyuneta-%1-a1b2c3.tmp").arg(::getppid());
    writeDisk(leftover, modelRecords(3));
    writeDisk(running, modelRecords(3));
    // A hidden file that only resembles the program's own name. The clean-up at load must go by
    // the exact form of the temporary's name and leave this one.
    writeDisk(QStringLiteral(".Vyunet.dat.notours"), "an editor's");
    QtFileAccess disk;
    ModelFile file(disk);
    ModelTable table;
    QCOMPARE(file.load(table).outcome, LoadOutcome::Complete);
    // The names start with a dot, so they are listed only with QDir::Hidden. The sorted list shows
    // that just the ended run's file is gone.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral(".Vyunet.dat.notours"), running, dataFile}));
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestModelFile)
#include "tst_modelfile.moc"
