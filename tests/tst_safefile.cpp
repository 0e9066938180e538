#include "files/SafeFile.h"
#include "support/FileNodes.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vyuneta;
using namespace vyuneta::test;

namespace {

enum class FailAt { None, Byte, Flush, Close, Rename };

// The system's calls, but one of them fails as the test asks: a write once so many bytes have
// gone through (after a short write up to that byte), the flush to disk, the close, the rename.
class FailingCalls final : public SystemCalls {
public:
    FailingCalls(FailAt where, int error, qint64 byte = 0)
        : where_(where), error_(error), byte_(byte) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (where_ == FailAt::Byte) {
            if (written_ >= byte_) {
                errno = error_;
                return -1;
            }
            size = std::min<std::size_t>(size, static_cast<std::size_t>(byte_ - written_));
        }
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
        return where_ == FailAt::Rename ? fail() : SystemCalls::rename(from, to);
    }

private:
    int fail() const {
        errno = error_;
        return -1;
    }

    FailAt where_;
    int error_;
    qint64 byte_;
    qint64 written_ = 0;
};

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden files too: a temporary file left behind must show.
QByteArray newBytes() {
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7 + i / 251);
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(FailAt)

class TestSafeFile : public QObject {
    Q_OBJECT
private slots:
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
};

void TestSafeFile::failureLeavesTheOldFileByteForByte_data() {
    QTest::addColumn<FailAt>("where");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full at the first byte")
        << FailAt::Byte << ENOSPC << qint64{0} << "не хватает места на диске";
    QTest::newRow("disk full at byte 65537, after a short write")
        << FailAt::Byte << ENOSPC << qint64{65537} << "не хватает места на диске";
    QTest::newRow("quota used up at byte 199999")
        << FailAt::Byte << EDQUOT << qint64{199999} << "не хватает места на диске";
    QTest::newRow("input/output error at the flush")
        << FailAt::Flush << EIO << qint64{0} << "ошибка ввода-вывода";
    QTest::newRow("disk full at the flush (delayed allocation)")
        << FailAt::Flush << ENOSPC << qint64{0} << "не хватает места на диске";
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
    const auto failure = SafeFile(calls).write(path, newBytes());
    QVERIFY(failure);
    QVERIFY2(failure->contains(reason), qPrintable(*failure));
    QCOMPARE(contents(path), QByteArray("the old picture"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("picture.png")});
}

void TestSafeFile::failureLeavesNoNewFile() {
    QTemporaryDir dir;
    FailingCalls calls(FailAt::Byte, ENOSPC, 1000);
    QVERIFY(SafeFile(calls).write(dir.filePath(QStringLiteral("new.bmp")), newBytes()));
    QCOMPARE(entries(dir.path()), QStringList{});
    // Without a failure every byte arrives.
    QCOMPARE(SafeFile().write(dir.filePath(QStringLiteral("new.bmp")), newBytes()), std::nullopt);
    QCOMPARE(contents(dir.filePath(QStringLiteral("new.bmp"))), newBytes());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("new.bmp")});
}

void TestSafeFile::replacementKeepsTheRights() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.gif"));
    put(path, "old");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QCOMPARE(SafeFile().write(path, "new"), std::nullopt);
    struct stat status {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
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
    if (exists)
        put(dir.filePath(target), "old");
    const QString link = dir.filePath(QStringLiteral("link.png"));
    // A link to a link, relative, as a user would make it.
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("inner.png"))));
    QVERIFY(QFile::link(QStringLiteral("inner.png"), link));
    QCOMPARE(SafeFile().write(link, "new picture"), std::nullopt);
    QVERIFY(QFileInfo(link).isSymLink());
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
    const auto failure = SafeFile().write(dir.filePath(QStringLiteral("folder.png")), "x");
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("это папка, а не файл")), qPrintable(*failure));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
}

void TestSafeFile::pipeIsWrittenIntoNotReplaced() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(makeFifo(pipe));
    FifoReader reader(pipe);
    QCOMPARE(SafeFile().write(pipe, newBytes()), std::nullopt);
    QCOMPARE(reader.bytes(), newBytes());
    QVERIFY(isFifo(pipe));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("pipe.png")});
}

void TestSafeFile::pipeWithoutReaderIsRefusedAtOnce() {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    QVERIFY(makeFifo(pipe));
    const auto failure = SafeFile().write(pipe, "x"); // would block for ever in open()
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("канал никто не читает")), qPrintable(*failure));
    QVERIFY(isFifo(pipe));
}

void TestSafeFile::deviceIsWrittenIntoNotReplaced() {
    QTemporaryDir dir;
    const QString null = dir.filePath(QStringLiteral("null"));
    if (!makeCharDevice(null, 1, 3))
        QSKIP("making a device node of the test's own needs root");
    QCOMPARE(SafeFile().write(null, newBytes()), std::nullopt);
    QVERIFY(isCharDevice(null));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("null")});
}

void TestSafeFile::fullDeviceSaysTheDiskIsFull() {
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full"));
    if (!makeCharDevice(full, 1, 7))
        QSKIP("making a device node of the test's own needs root");
    const auto failure = SafeFile().write(full, "x");
    QVERIFY(failure);
    QVERIFY2(failure->contains(QStringLiteral("не хватает места на диске")), qPrintable(*failure));
    QVERIFY(isCharDevice(full));
}

void TestSafeFile::descriptorGetsEveryByte() {
    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    QByteArray got;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            got.append(buffer, n);
    });
    QCOMPARE(SafeFile().writeInto(ends[1], newBytes()), std::nullopt);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    QCOMPARE(got, newBytes());
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
