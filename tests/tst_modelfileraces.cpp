// SPDX-License-Identifier: GPL-3.0-or-later
// The model file when things happen at once: windows of several processes closing at the same
// moment, an editor writing the file while a window closes, rescue files made in the same second,
// a backup copy that fails or is killed half-way.
#include "files/QtFileAccess.h"
#include "models/ModelFile.h"
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "support/FailureText.h"
#include "support/Fakes.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace vyuneta;
using test::contents;
using test::FakeFiles;
using test::modelRecords;
using vyuneta::test::told;

namespace {

const QString dataFile = QStringLiteral("Vyunet.dat");

ModelRow modelNamed(const QString& name) {
    return ModelRow{name, "10", "20", "30", "0.1", "2", "3", "400", {}};
}

void writeDisk(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString backupName(const QString& path, int generation) {
    return path + QStringLiteral(".bak") +
           (generation > 0 ? u'.' + QString::number(generation) : QString());
}

int modelsIn(const QString& path) {
    return readModelRecords(contents(path), 100000).rows.size();
}

// Runs `work` in `count` processes of their own and waits for them. Each one prepares, then
// calls the `go` it is given, which returns in all of them at the same moment, once every one is
// ready. The exit statuses, 128 + the signal for a process that a signal ended.
using Work = std::function<int(int index, const std::function<void()>& go)>;

std::vector<int> inProcesses(int count, const Work& work) {
    int ready[2], gate[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(gate, O_CLOEXEC) != 0)
        qFatal("no pipe");
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(gate[1]);
            const auto go = [&] {
                char byte = 0;
                (void)!::write(ready[1], &byte, 1);
                while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
                }
            };
            ::_exit(work(i, go));
        }
        children.push_back(child);
    }
    ::close(ready[1]);
    ::close(gate[0]);
    char byte = 0;
    for (int i = 0; i < count && ::read(ready[0], &byte, 1) == 1; ++i) {
    }
    ::close(gate[1]); // all of them at once
    ::close(ready[0]);
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        statuses.push_back(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
    }
    return statuses;
}

// Kills its own process once a number of bytes has been written: a kill at a known moment.
class KillAfter final : public SystemCalls {
public:
    explicit KillAfter(qint64 bytes) : left_(bytes) {}
    ssize_t write(int fd, const void* data, std::size_t size) override {
        left_ -= static_cast<qint64>(size);
        if (left_ < 0)
            ::raise(SIGKILL);
        return SystemCalls::write(fd, data, size);
    }

private:
    qint64 left_;
};

} // namespace

class TestModelFileRaces : public QObject {
    Q_OBJECT
private slots:
    void windowsClosingTogetherLoseNoModel_data();
    void windowsClosingTogetherLoseNoModel();
    void editorWritingWhileTheWindowClosesLosesNothing_data();
    void editorWritingWhileTheWindowClosesLosesNothing();
    void windowThatCannotGetTheLockKeepsItsModels();
    void rescueNamesOfWindowsFailingTogetherDiffer();
    void backupRotationNeverDropsACopy_data();
    void backupRotationNeverDropsACopy();
};

void TestModelFileRaces::windowsClosingTogetherLoseNoModel_data() {
    QTest::addColumn<int>("windows");
    QTest::newRow("two windows") << 2;
    QTest::newRow("three windows") << 3;
}

// Each window of its own process loads the file, saves a model and closes at the same moment
// as the others: every model reaches the file.
void TestModelFileRaces::windowsClosingTogetherLoseNoModel() {
    QFETCH(int, windows);
    constexpr int rounds = 50;
    constexpr int before = 2;
    int expected = 0, found = 0, roundsLosing = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        const QString path = folder.filePath(dataFile);
        writeDisk(path, modelRecords(before));
        const std::vector<int> statuses =
            inProcesses(windows, [&](int index, const std::function<void()>& go) {
                QtFileAccess disk;
                ModelFile file(disk, path);
                ModelTable table;
                file.load(table);
                table.appendModel(modelNamed(QStringLiteral("окно %1").arg(index)));
                go();
                return told(file.rewrite(table)) ? 1 : 0;
            });
        QCOMPARE(statuses, std::vector<int>(static_cast<std::size_t>(windows), 0));
        const int models = modelsIn(path);
        expected += before + windows;
        found += models;
        roundsLosing += models < before + windows;
    }
    qInfo("%d windows, %d rounds: %d models expected, %d found, %d rounds lost models", windows,
          rounds, expected, found, roundsLosing);
    QCOMPARE(found, expected);
}

void TestModelFileRaces::editorWritingWhileTheWindowClosesLosesNothing_data() {
    QTest::addColumn<QByteArray>("loaded");  // the file at the window's start
    QTest::addColumn<QByteArray>("reading"); // what the window's read at close finds
    QTest::addColumn<QByteArray>("written"); // what the editor's write leaves right after that
    QTest::newRow("an editor writing the file in place, half-way")
        << modelRecords(40) << modelRecords(20) << modelRecords(40);
    const QByteArray editors =
        "\"редактор\",\"5\",\"5\",\"5\",\"0.5\",\"1\",\"1\",\"100\",\"\"\r\n";
    QTest::newRow("an editor saving by rename")
        << modelRecords(3) << modelRecords(3) << modelRecords(3) + editors;
}

void TestModelFileRaces::editorWritingWhileTheWindowClosesLosesNothing() {
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, reading);
    QFETCH(QByteArray, written);
    FakeFiles files = FakeFiles::holding(dataFile, loaded);
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    table.appendModel(modelNamed(QStringLiteral("окно")));
    files.files.insert(dataFile, reading);
    files.afterRead = [&](const QString& path) { files.files.insert(path, written); };
    QCOMPARE(told(file.rewrite(table)), std::nullopt);
    ModelRecords editor = readModelRecords(written, ModelTable::rowCount);
    QCOMPARE(files.files.value(dataFile),
             *writeModelRecords(editor.rows + QList{modelNamed(QStringLiteral("окно"))}));
    QVERIFY(!files.files.contains(file.backupPath()));
}

// Another window holds the lock past the wait: nothing is written, and the models stay with the
// window for its rescue file.
void TestModelFileRaces::windowThatCannotGetTheLockKeepsItsModels() {
    FakeFiles files = FakeFiles::holding(dataFile, modelRecords(2));
    ModelFile file(files);
    ModelTable table;
    file.load(table);
    table.appendModel(modelNamed(QStringLiteral("окно")));
    files.lockFailure = QStringLiteral("файл занят другим окном");
    const auto failure = told(file.rewrite(table));
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("файл занят другим окном")), qPrintable(*failure));
    QCOMPARE(files.files.value(dataFile), modelRecords(2));
    QCOMPARE(file.unwritten(), table.models());
}

// Three windows that fail in the same second each get a rescue file of their own in the rescue
// folder.
void TestModelFileRaces::rescueNamesOfWindowsFailingTogetherDiffer() {
    constexpr int rounds = 10, windows = 3;
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString rescueFolder = home.filePath(QStringLiteral("vyuneta"));
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        const QString path = folder.filePath(dataFile);
        writeDisk(path, modelRecords(1));
        const std::vector<int> statuses =
            inProcesses(windows, [&](int index, const std::function<void()>& go) {
                QtFileAccess disk;
                ModelFile file(disk, path);
                ModelTable table;
                file.load(table);
                go();
                const Outcome<QString> rescued =
                    file.rescue({modelNamed(QStringLiteral("окно %1").arg(index))});
                return rescued && rescued->startsWith(rescueFolder + u'/') ? 0 : 1;
            });
        QCOMPARE(statuses, std::vector<int>(windows, 0));
    }
    const QStringList rescued = QDir(rescueFolder).entryList(QDir::Files);
    if (previous.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", previous);
    QCOMPARE(rescued.size(), rounds * windows);
}

void TestModelFileRaces::backupRotationNeverDropsACopy_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("before"); // .bak, .bak.1, .bak.2; empty: none
    QTest::addColumn<bool>("kept");          // the new copy is in place afterwards
    QTest::newRow("a free place is used before any copy is dropped")
        << "free place" << QStringList{{}, "BAK0", "BAK1"} << true;
    QTest::newRow("a copy that fails on a full disk moves nothing")
        << "full disk" << QStringList{"BAK0", "BAK1", "BAK2"} << false;
    QTest::newRow("a copy killed half-way moves nothing")
        << "killed" << QStringList{"BAK0", "BAK1", "BAK2"} << false;
}

void TestModelFileRaces::backupRotationNeverDropsACopy() {
    QFETCH(QString, cause);
    QFETCH(QStringList, before);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath(dataFile);
    std::optional<test::TinyDisk> disk;
    if (cause == QLatin1String("full disk")) {
        disk.emplace(folder.path(), 512);
        if (!disk->mounted())
            QSKIP("a full disk needs a tmpfs of the test's own, which only root can mount");
    }
    // More models than the table holds, so that the rewrite keeps the file first: about 1.3 MB,
    // more than the full disk has room for beside it.
    const QByteArray original = modelRecords(cause == QLatin1String("full disk") ? 9000 : 30000);
    writeDisk(path, original);
    for (int g = 0; g < ModelFile::keptGenerations; ++g) {
        if (!before.value(g).isEmpty())
            writeDisk(backupName(path, g), before.value(g).toLatin1());
    }
    const auto closeWith = [&](SystemCalls& calls) {
        QtFileAccess files(QtFileAccess::defaultReadLimit, QtFileAccess::defaultLockWait, calls);
        ModelFile file(files, path);
        ModelTable table;
        file.load(table);
        table.remove(0);
        return told(file.rewrite(table));
    };
    if (cause == QLatin1String("killed")) {
        const std::vector<int> statuses = inProcesses(1, [&](int, const std::function<void()>& go) {
            go();
            KillAfter calls(256 << 10); // a quarter of the copy
            closeWith(calls);
            return 0;
        });
        QCOMPARE(statuses, std::vector<int>{128 + SIGKILL});
    } else {
        const auto failure = closeWith(systemCalls());
        QCOMPARE(failure.has_value(), !kept);
    }
    QStringList after;
    for (int g = 0; g < ModelFile::keptGenerations; ++g) {
        const QByteArray bytes = contents(backupName(path, g));
        after.append(bytes == "<unreadable>" ? QString()
                     : bytes == original     ? QStringLiteral("NEW")
                                             : QString::fromLatin1(bytes));
    }
    qInfo("backups before: %s; after: %s", qPrintable(before.join(u'/')),
          qPrintable(after.join(u'/')));
    if (kept) {
        QCOMPARE(after, (QStringList{"NEW", "BAK0", "BAK1"}));
    } else {
        QCOMPARE(after, before);
        QCOMPARE(contents(path), original);
    }
}

QTEST_GUILESS_MAIN(TestModelFileRaces)
#include "tst_modelfileraces.moc"
