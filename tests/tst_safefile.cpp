// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileFailureText.h"
#include "files/SafeFile.h"
#include "files/TemporaryFile.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vyuneta;
using namespace vyuneta::test;

namespace {

// Nothing on success, else the failure in the user's words, as the file service tells it.
std::optional<QString> told(const Outcome<>& outcome) {
    // An empty optional means success, so a test compares with std::nullopt where the write has to
    // work and checks the optional for a value where it has to fail.
    if (outcome)
        return std::nullopt;
    return fileFailureText(outcome.failure());
}

// The point at which FailingCalls brings in its error. None matches no check there, so with it
// every call goes through to the system.
enum class FailAt { None, Byte, Flush, Close, Rename };

// The system's calls, but one of them fails as the test asks: a write once so many bytes have
// gone through (after a short write up to that byte), the flush to disk, the close, the rename.
class FailingCalls final : public SystemCalls {
public:
    // The byte counts for FailAt::Byte alone; the other kinds ignore it. Its default 0 makes the
    // very first write fail.
    FailingCalls(FailAt where, int error, qint64 byte = 0)
        : where_(where), error_(error), byte_(byte) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        // With byte_ 65537 and an offer of 200000 bytes, the first call is cut to 65537 and goes
        // through; the next finds written_ equal to byte_ and fails. The caller so meets a short
        // write first and the error after it.
        if (where_ == FailAt::Byte) {
            if (written_ >= byte_) {
                errno = error_;
                return -1;
            }
            // The difference is above zero here, because the check before has returned otherwise,
            // so the cast to an unsigned size cannot wrap.
            size = std::min<std::size_t>(size, static_cast<std::size_t>(byte_ - written_));
        }
        // The system itself may take fewer bytes than offered, so the count follows its answer and
        // not size. A -1 is left out, as it would move the failing byte.
        const ssize_t n = SystemCalls::write(fd, data, size);
        if (n > 0)
            written_ += n;
        return n;
    }
    int fsync(int fd) override { return where_ == FailAt::Flush ? fail() : SystemCalls::fsync(fd); }
    int close(int fd) override {
        const int closed = SystemCalls::close(fd); // the descriptor goes, as a failing close does
        return where_ == FailAt::Close ? fail() : closed;
    }
    int rename(const char* from, const char* to) override {
        // The real rename is not made, so the old file keeps its name, and the new bytes, complete
        // by then, have to be cleared away by the caller.
        return where_ == FailAt::Rename ? fail() : SystemCalls::rename(from, to);
    }

private:
    // A failed system call answers -1 and leaves its reason in errno. In close() this runs after
    // the real call, so the asked error is the one that stays.
    int fail() const {
        errno = error_;
        return -1;
    }

    FailAt where_;
    int error_;
    qint64 byte_;
    qint64 written_ = 0;
};

// Creates the file or empties an old one before writing. The checks return from this helper alone:
// a failure is recorded, but the calling test goes on.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly cuts an existing file to nothing; the bytes are flushed when the QFile is
    // destroyed at the end of the helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden files too: a temporary file left behind must show.
QByteArray newBytes() {
    QByteArray bytes;
    // The step of 7 alone would repeat every 256 bytes; i / 251 shifts it, so byte 0 is 0 but byte
    // 256 is 1 (1792 + 1, modulo 256). Blocks of 256 bytes that change places thus show. The
    // result is the same at each call, so tests call it again to compare, and its 200000 bytes are
    // more than a pipe's usual 64 KiB.
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// A write stuck in a pipe when the program ends, in the forked child of
// stuckWriteGoesOnAfterTheProgramsStaticsAreGone.
struct StuckWrite {
    // The read end, opened by the child before the writing thread starts; -1 until then.
    int reader = -1;
    // Set in the child alone, just before it exits. In the test process it stays false, which
    // turns the exit handler into a no-op there.
    std::atomic<bool> programEnding{false};
    // Becomes true only when the write succeeded; a failed write leaves it false. Atomic, because
    // the detached thread sets it while the exit handler polls it.
    std::atomic<bool> writeEnded{false};
};
// Its members need no destructor to run, so the exit handler can still use it when other statics
// are gone.
StuckWrite stuckWrite;

// Runs at the end of the child, after the statics made since the test began are destroyed (exit
// handlers and static destructors run in the reverse order of their making): the pipe is read
// from then on, so the stuck write goes on in a program whose statics are gone, as a picture
// write into a pipe does when the window ends under it.
void readThePipeOfTheStuckWrite() {
    // The handler is registered in the test process and inherited by the forked child, so both
    // reach this line at their exit; the test process leaves here and ends normally.
    if (!stuckWrite.programEnding)
        return;
    char buffer[65536];
    // The time limit keeps a write that never ends from holding the child, and the parent's
    // waitpid with it, for ever.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stuckWrite.writeEnded && std::chrono::steady_clock::now() < until) {
        // The descriptor is non-blocking: an empty pipe gives -1 and one without a writer gives 0.
        // Both mean a short sleep and another look at writeEnded, not the end of the loop.
        if (::read(stuckWrite.reader, buffer, sizeof buffer) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Not the exit's remaining work: the leak check of the forked copy of a test process.
    ::_exit(stuckWrite.writeEnded ? 0 : 3);
}

} // namespace

// Lets FailAt be a column of test data. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(FailAt)

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot before the tests; a slot ending in _data fills the rows for the slot
    // of the same name without that ending, which then runs once per row.
    void initTestCase();
    void failureLeavesTheOldFileByteForByte_data();
    void failureLeavesTheOldFileByteForByte();
    void failureLeavesNoNewFile();
    void replacementKeepsTheRights();
    void linksAreFollowedAndKept_data();
    void linksAreFollowedAndKept();
    void folderIsRefused();
    void pipeIsWrittenIntoNotReplaced();
    void pipeWithoutReaderIsRefusedAtOnce();
    void deviceIsWrittenIntoNotReplaced();
    void fullDeviceSaysTheDiskIsFull();
    void descriptorGetsEveryByte();
    void everyLegalNameIsWritten_data();
    void everyLegalNameIsWritten();
    void newFileHasNoNameWhileItsBytesGoIn();
    void leftoversOfEndedRunsAreRemoved_data();
    void leftoversOfEndedRunsAreRemoved();
    void readOnlyAndLinkedFilesAreKeptWhenAsked_data();
    void readOnlyAndLinkedFilesAreKeptWhenAsked();
    void createNeverReplaces();
    void copyKeepsEveryByteAndTheOldCopyOnFailure();
    void stuckWriteGoesOnAfterTheProgramsStaticsAreGone();
};

void TestSafeFile::initTestCase() {
    // Before any file is written, so that it runs after whatever the writes make is destroyed.
    QVERIFY(std::atexit(readThePipeOfTheStuckWrite) == 0);
}

void TestSafeFile::failureLeavesTheOldFileByteForByte_data() {
    QTest::addColumn<FailAt>("where");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full at the first byte")
        << FailAt::Byte << ENOSPC << qint64{0} << "не хватает места на диске";
    // One byte past 64 KiB: should the bytes come in blocks of 65536, the second write is cut to a
    // single byte before the third fails.
    QTest::newRow("disk full at byte 65537, after a short write")
        << FailAt::Byte << ENOSPC << qint64{65537} << "не хватает места на диске";
    // All but the last of the 200000 bytes go in. A used-up quota has an error number of its own
    // but has to give the same words as a full disk.
    QTest::newRow("quota used up at byte 199999")
        << FailAt::Byte << EDQUOT << qint64{199999} << "не хватает места на диске";
    QTest::newRow("input/output error at the flush")
        << FailAt::Flush << EIO << qint64{0} << "ошибка ввода-вывода";
    QTest::newRow("disk full at the flush (delayed allocation)")
        << FailAt::Flush << ENOSPC << qint64{0} << "не хватает места на диске";
    // Here the writes and the flush have gone well, so an ignored answer from close() would pass
    // for success.
    QTest::newRow("disk full at the close (network file system)")
        << FailAt::Close << ENOSPC << qint64{0} << "не хватает места на диске";
    QTest::newRow("read-only disk at the rename")
        << FailAt::Rename << EROFS << qint64{0} << "только для чтения";
    QTest::newRow("no permission at the rename")
        << FailAt::Rename << EACCES << qint64{0} << "нет права записи";
}

void TestSafeFile::failureLeavesTheOldFileByteForByte() {
    QFETCH(FailAt, where);
    QFETCH(int, error);
    QFETCH(qint64, byte);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    put(path, "the old picture");
    FailingCalls calls(where, error, byte);
    const auto failure = told(SafeFile(calls).write(path, newBytes()));
    QVERIFY(failure);
    QVERIFY2(failure->contains(reason), qPrintable(*failure));
    QCOMPARE(contents(path), QByteArray("the old picture"));
    // The listing has to hold this one name: nothing made on the way to the failure may stay
    // beside the old file.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("picture.png")});
}

void TestSafeFile::failureLeavesNoNewFile() {
    QTemporaryDir dir;
    // No old file exists here, and 1000 bytes go in before the error, so there is a half-written
    // file that must not remain under any name.
    FailingCalls calls(FailAt::Byte, ENOSPC, 1000);
    QVERIFY(told(SafeFile(calls).write(dir.filePath(QStringLiteral("new.bmp")), newBytes())));
    QCOMPARE(entries(dir.path()), QStringList{});
    // Without a failure every byte arrives.
    QCOMPARE(told(SafeFile().write(dir.filePath(QStringLiteral("new.bmp")), newBytes())),
             std::nullopt);
    QCOMPARE(contents(dir.filePath(QStringLiteral("new.bmp"))), newBytes());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("new.bmp")});
}

void TestSafeFile::replacementKeepsTheRights() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.gif"));
    put(path, "old");
    // Rights set by hand, as a new file under the usual umask 022 would get 0644; 0640 after the
    // write shows that they were carried over.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QCOMPARE(told(SafeFile().write(path, "new")), std::nullopt);
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    // st_mode also holds the file type: a regular file with these rights reads 0100640, and the
    // mask leaves 0640.
    QCOMPARE(status.st_mode & 07777, 0640u);
    QCOMPARE(contents(path), QByteArray("new"));
}

void TestSafeFile::linksAreFollowedAndKept_data() {
    QTest::addColumn<QString>("target"); // relative to the folder, as the link holds it
    QTest::addColumn<bool>("exists");
    QTest::newRow("link to a regular file") << "pictures/real.png" << true;
    QTest::newRow("dangling link: the target is created") << "pictures/new.png" << false;
}

void TestSafeFile::linksAreFollowedAndKept() {
    QFETCH(QString, target);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pictures")));
    // In the dangling row the folder pictures exists but the file does not, so the write has to
    // create it through the links.
    if (exists)
        put(dir.filePath(target), "old");
    const QString link = dir.filePath(QStringLiteral("link.png"));
    // A link to a link, relative, as a user would make it.
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("inner.png"))));
    // The chain is link.png to inner.png to the target in pictures; the write has to follow both
    // steps.
    QVERIFY(QFile::link(QStringLiteral("inner.png"), link));
    QCOMPARE(told(SafeFile().write(link, "new picture")), std::nullopt);
    QVERIFY(QFileInfo(link).isSymLink());
    // symLinkTarget goes one step, so this shows that the outer link still points to inner.png and
    // not straight to the picture.
    QCOMPARE(QFileInfo(link).symLinkTarget(),
             QFileInfo(dir.filePath(QStringLiteral("inner.png"))).absoluteFilePath());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("inner.png"))).isSymLink());
    QCOMPARE(contents(dir.filePath(target)), QByteArray("new picture"));
    QCOMPARE(entries(dir.filePath(QStringLiteral("pictures"))),
             QStringList{QFileInfo(target).fileName()});
}

void TestSafeFile::folderIsRefused() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const auto failure = told(SafeFile().write(dir.filePath(QStringLiteral("folder.png")), "x"));
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("это папка, а не файл")), qPrintable(*failure));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
}

void TestSafeFile::pipeIsWrittenIntoNotReplaced() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(makeFifo(pipe));
    // The reader comes before the write, since a pipe that nobody reads is refused, as the next
    // test shows.
    FifoReader reader(pipe);
    QCOMPARE(told(SafeFile().write(pipe, newBytes())), std::nullopt);
    QCOMPARE(reader.bytes(), newBytes());
    // A file renamed over the pipe would be a regular one, so the type is checked as well as the
    // bytes.
    QVERIFY(isFifo(pipe));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("pipe.png")});
}

void TestSafeFile::pipeWithoutReaderIsRefusedAtOnce() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(makeFifo(pipe));
    const auto failure = told(SafeFile().write(pipe, "x")); // would block for ever in open()
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("канал никто не читает")), qPrintable(*failure));
    QVERIFY(isFifo(pipe));
}

void TestSafeFile::deviceIsWrittenIntoNotReplaced() {
    QTemporaryDir dir;
    const QString null = dir.filePath(QStringLiteral("null"));
    // The node is made in the temporary folder, so a wrong replacement would hit it and not the
    // system's own device.
    if (!makeCharDevice(null, 1, 3))
        QSKIP("making a device node of the test's own needs root");
    QCOMPARE(told(SafeFile().write(null, newBytes())), std::nullopt);
    QVERIFY(isCharDevice(null));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("null")});
}

void TestSafeFile::fullDeviceSaysTheDiskIsFull() {
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full"));
    if (!makeCharDevice(full, 1, 7))
        QSKIP("making a device node of the test's own needs root");
    // The error comes from the kernel here: each write to this device fails with ENOSPC, with no
    // FailingCalls in between.
    const auto failure = told(SafeFile().write(full, "x"));
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("не хватает места на диске")), qPrintable(*failure));
    QVERIFY(isCharDevice(full));
}

void TestSafeFile::descriptorGetsEveryByte() {
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    QByteArray got;
    // The pipe has to be emptied while writeInto runs: 200000 bytes do not fit into it at once, so
    // without this thread the write would block.
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
    });
    QCOMPARE(told(SafeFile().writeInto(ends[1], newBytes())), std::nullopt);
    ::close(ends[1]);
    // The write end is closed before the join, because the reader's loop ends at the 0 that read()
    // gives once no writer is left. The bytes are compared after the join, when the thread no
    // longer touches them.
    reader.join();
    ::close(ends[0]);
    QCOMPARE(got, newBytes());
}

void TestSafeFile::everyLegalNameIsWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("249 bytes") << QString(245, u'n') + QStringLiteral(".png");
    // 251 letters and 4 for the ending make 255 bytes, the longest name Linux file systems usually
    // take. A temporary name made by adding to it would be too long.
    QTest::newRow("255 bytes, the longest") << QString(251, u'n') + QStringLiteral(".png");
    // Two bytes a letter in the system's encoding.
    QTest::newRow("255 bytes of Cyrillic and a dot")
        << QString(125, u'ж') + QStringLiteral(".png0");
}

void TestSafeFile::everyLegalNameIsWritten() {
    QFETCH(QString, name);
    // The limit counts bytes and not letters: the Cyrillic name has 130 letters but 255 bytes.
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(told(SafeFile().write(path, "first")), std::nullopt);
    // The first write creates the file and this one replaces it, so both ways have to cope with
    // the long name.
    QCOMPARE(told(SafeFile().write(path, newBytes())), std::nullopt);
    QCOMPARE(contents(path), newBytes());
    QCOMPARE(entries(dir.path()), QStringList{name});
}

namespace {

// Looks into the folder while the bytes go in, as a kill at that moment would leave it.
class WatchingCalls final : public SystemCalls {
public:
    explicit WatchingCalls(QString folder) : folder_(std::move(folder)) {}
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // Taken before the bytes go in and overwritten at each call, so the test sees the folder
        // as it was just before the last write.
        seen = entries(folder_);
        return SystemCalls::write(fd, data, size);
    }
    QStringList seen;

private:
    QString folder_;
};

// O_TMPFILE takes the folder's path and makes a file without a name in it, which is gone at the
// close. Any failure to open counts as no support, and the test is then skipped.
bool unnamedFilesIn(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

void TestSafeFile::newFileHasNoNameWhileItsBytesGoIn() {
    QTemporaryDir dir;
    if (!unnamedFilesIn(dir.path()))
        QSKIP("the test folder's file system makes no unnamed files");
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    put(path, "the old picture");
    WatchingCalls calls(dir.path());
    QCOMPARE(told(SafeFile(calls).write(path, newBytes())), std::nullopt);
    // The old picture alone: had the new file already had a name, a second entry would be listed
    // here.
    QCOMPARE(calls.seen, QStringList{QStringLiteral("picture.png")});
    QCOMPARE(contents(path), newBytes());
}

void TestSafeFile::leftoversOfEndedRunsAreRemoved_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    // The one row in which the file goes; each row after it changes one circumstance, and that
    // must be enough to keep the entry.
    QTest::newRow("leftover of an ended run") << "ended" << true;
    QTest::newRow("its process still runs") << "running" << false;
    QTest::newRow("its lock is held (an owner in another process namespace)") << "locked" << false;
    QTest::newRow("a link of that name: neither it nor its target") << "link" << false;
    QTest::newRow("a pipe of that name") << "pipe" << false;
    QTest::newRow("a folder of that name") << "folder" << false;
    QTest::newRow("another program's hidden file") << "foreign" << false;
    QTest::newRow("letters where the process number goes") << "letters" << false;
}

void TestSafeFile::leftoversOfEndedRunsAreRemoved() {
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    // A process that has ended: its number is free (until the system gives it out again).
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the test process.
    if (child == 0)
        ::_exit(0);
    QVERIFY(child > 0);
    // Waiting also reaps the child; until then its number would still belong to a process in the
    // system's table.
    QVERIFY(::waitpid(child, nullptr, 0) == child);
    // The parent of the test stands for an owner that still runs.
    const pid_t owner = kind == u"running" ? ::getppid() : child;
    // For a child numbered 4711 the name is .vyuneta-4711-k3x9qa.tmp.
    QString name = QStringLiteral(".vyuneta-%1-k3x9qa.tmp").arg(owner);
    if (kind == u"foreign")
        name = QStringLiteral(".Vyunet.dat.k3x9qa");
    else if (kind == u"letters")
        name = QStringLiteral(".vyuneta-12a4-k3x9qa.tmp");
    const QString path = dir.filePath(name);
    const QString outside = dir.filePath(QStringLiteral("precious.txt"));
    put(outside, "precious");
    int held = -1;
    if (kind == u"link") {
        QVERIFY(QFile::link(outside, path));
    } else if (kind == u"pipe") {
        QVERIFY(makeFifo(path));
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        put(path, "half a picture");
        if (kind == u"locked") {
            // The name carries the number of an ended process, so the lock alone speaks for an
            // owner. flock belongs to this opening of the file, so it also stands against another
            // opening in the same process.
            held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        }
    }
    // The answer is the number of files removed. The lock is still held during the call and goes
    // with the close after it.
    QCOMPARE(removeLeftoverTemporaries(QFile::encodeName(dir.path())), removed ? 1 : 0);
    if (held >= 0)
        ::close(held);
    // exists() follows links, so a link whose target was removed would look gone; isSymLink still
    // finds it.
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(contents(outside), QByteArray("precious"));
}

void TestSafeFile::readOnlyAndLinkedFilesAreKeptWhenAsked_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file (chmod 444)") << "readonly"
                                                << "только для чтения";
    QTest::newRow("file with a second hard link") << "linked"
                                                  << "жёсткие ссылки";
}

void TestSafeFile::readOnlyAndLinkedFilesAreKeptWhenAsked() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vyunet.dat"));
    const QString other = dir.filePath(QStringLiteral("other-name.dat"));
    put(path, "old models");
    // Rename asks for write permission on the folder and not on the file, so mode 0444 alone does
    // not stop a replacement; the refusal has to come from a check.
    if (kind == u"readonly")
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    else
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) ==
                0);
    const auto failure =
        told(SafeFile().write(path, "new models", SafeFile::Keep::ReadOnlyAndLinked));
    QVERIFY(failure);
    QVERIFY2(failure->contains(reason), qPrintable(*failure));
    QCOMPARE(contents(path), QByteArray("old models"));
    // Both names share one file, so bytes written in place would show here too.
    if (kind == u"linked")
        QCOMPARE(contents(other), QByteArray("old models"));
    // Pictures are replaced as before.
    QCOMPARE(told(SafeFile().write(path, "new models")), std::nullopt);
    QCOMPARE(contents(path), QByteArray("new models"));
}

void TestSafeFile::createNeverReplaces() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rescued.dat"));
    QCOMPARE(told(SafeFile().create(path, "first")), std::nullopt);
    // The name is taken now, so the second create has to fail and leave neither its bytes nor a
    // file of its own.
    const auto failure = told(SafeFile().create(path, "second"));
    QVERIFY(failure);
    QCOMPARE(contents(path), QByteArray("first"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("rescued.dat")});
}

void TestSafeFile::copyKeepsEveryByteAndTheOldCopyOnFailure() {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("Vyunet.dat"));
    const QString to = dir.filePath(QStringLiteral("Vyunet.dat.bak"));
    put(from, newBytes());
    put(to, "an older copy");
    // Fails halfway through the 200000 bytes, when the copy has begun but the older one must still
    // be whole.
    FailingCalls full(FailAt::Byte, ENOSPC, 100000);
    QVERIFY(told(SafeFile(full).copy(from, to)));
    QCOMPARE(contents(to), QByteArray("an older copy"));
    QCOMPARE(told(SafeFile().copy(from, to)), std::nullopt);
    QCOMPARE(contents(to), newBytes());
    // The parentheses keep the comma inside the braces from splitting the macro's arguments. The
    // last section of the path is Vyunet.dat.bak.
    QCOMPARE(entries(dir.path()),
             (QStringList{QStringLiteral("Vyunet.dat"), to.section(u'/', -1)}));
}

// A picture write may still be stuck in a pipe on a thread of its own when the program ends; the
// calls it goes on with must outlive the program's statics (a fault only the sanitizer build
// shows as such: elsewhere the call lands on a destroyed object and happens to work).
void TestSafeFile::stuckWriteGoesOnAfterTheProgramsStaticsAreGone() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(makeFifo(pipe));
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened before the write starts, so that the pipe has a reader and is not refused;
        // O_NONBLOCK lets the open return although nobody writes yet.
        stuckWrite.reader =
            ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (stuckWrite.reader < 0)
            ::_exit(4);
        // Detached, so that std::exit neither waits for it nor meets a joinable thread. The path
        // is copied, as nothing ties the thread's life to this function.
        std::thread([pipe] {
            // 1048576 bytes, sixteen times the 65536 the pipe usually holds, so the write cannot
            // end before the exit handler reads.
            const QByteArray bytes(1 << 20, 'x');
            const bool written = bool(SafeFile().write(pipe, bytes));
            stuckWrite.writeEnded = written;
        }).detach();
        // Stuck once the pipe is full and nobody reads it.
        for (int waited = 0, held = 0; held < 65536; ++waited) {
            if (waited > 20000)
                ::_exit(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::ioctl(stuckWrite.reader, FIONREAD, &held);
        }
        // Set before the exit, or the handler would return at once and the child would end with 0
        // without having tried the write.
        stuckWrite.programEnding = true;
        // std::exit, unlike _exit, destroys the statics and runs the handler, which is the order
        // under test; the writing thread is still stuck meanwhile.
        std::exit(0);
    }
    QVERIFY(child > 0);
    int status = 0;
    QVERIFY(::waitpid(child, &status, 0) == child);
    QVERIFY2(WIFEXITED(status), "the program ended by a signal");
    // 3 means the write had not succeeded in time, 4 that the pipe could not be opened for
    // reading, 5 that it never filled.
    QCOMPARE(WEXITSTATUS(status), 0);
}

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
