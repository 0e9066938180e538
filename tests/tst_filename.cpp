// SPDX-License-Identifier: GPL-3.0-or-later
// File names as bytes: held in a QString without loss, shown with replacement characters, and
// found again behind the name that Qt's own listing shows.

#include "files/FileName.h"
#include "support/ByteNames.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vyuneta;

namespace {

const QString shownByte = QString(QChar(0xFFFD)); // how Qt lists a byte that is not UTF-8

// The path goes to open() as raw bytes, so no Qt encoding step can alter the name. O_EXCL makes a
// name that already exists a failure, and the result is true only when both open and close
// succeed.
bool makeFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

// Qt Test runs each test slot once for every row that the slot of the same name ending in _data
// adds.
class TestFileName : public QObject {
    Q_OBJECT
private slots:
    void bytesComeBackUnchanged_data();
    void bytesComeBackUnchanged();
    void chooserNameFindsTheFileItShowed_data();
    void chooserNameFindsTheFileItShowed();
};

void TestFileName::bytesComeBackUnchanged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("curve.png") << QStringLiteral("curve.png");
    QTest::newRow("Cyrillic in UTF-8")
        << QStringLiteral("вьюнета.png").toUtf8() << QStringLiteral("вьюнета.png");
    QTest::newRow("a letter outside the basic plane")
        << QByteArray("\xf0\x9f\x8c\xb8.png") << QString::fromUtf8("\xf0\x9f\x8c\xb8.png");
    // This row shows exactly like the lone byte below, yet must come back as EF BF BD and not FE,
    // so the shown text alone cannot tell the two names apart.
    QTest::newRow("the replacement character itself, a real UTF-8 name")
        << QByteArray("\xef\xbf\xbd.png") << shownByte + QStringLiteral(".png");
    QTest::newRow("a lone byte") << QByteArray("\xfe.png") << shownByte + QStringLiteral(".png");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf") + shownByte;
    QTest::newRow("Windows-1251") << QByteArray("\xe2\xfc\xfe\xed\xe5\xf2\xe0")
                                  << QString(7, QChar(0xFFFD));
    QTest::newRow("UTF-8 cut short") << QByteArray("a\xd0") << QStringLiteral("a") + shownByte;
    // C0 AF would be a two-byte spelling of '/'. Both bytes count as invalid, so the name must not
    // come back with a real path separator in it.
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << QString(2, QChar(0xFFFD));
    QTest::newRow("an encoded surrogate")
        << QByteArray("\xed\xb2\x80") << QString(3, QChar(0xFFFD));
    // Decoded loosely, ED B3 BE would give U+DCFE, whose low byte is FE. The three bytes must come
    // back as three, not as the single byte FE.
    QTest::newRow("bytes that look like an escaped byte's own code")
        << QByteArray("\xed\xb3\xbe") << QString(3, QChar(0xFFFD));
}

void TestFileName::bytesComeBackUnchanged() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = fileNameFromBytes(bytes);
    // The joined path below also puts a plain '/' straight after each name, so in the row "a\xd0"
    // the unfinished sequence must not swallow it.
    QCOMPARE(fileNameBytes(name), bytes);
    QCOMPARE(shownFileName(name), shown);
    // Within a longer path too.
    QCOMPARE(fileNameBytes(QStringLiteral("dir/") + name + QStringLiteral("/x")),
             "dir/" + bytes + "/x");
}

void TestFileName::chooserNameFindsTheFileItShowed_data() {
    QTest::addColumn<QList<QByteArray>>("files"); // in the folder, by their bytes
    QTest::addColumn<QString>("chosen");          // the name the chooser gives
    QTest::addColumn<QByteArray>("meant");        // the file that name stands for
    QTest::newRow("a byte name") << QList<QByteArray>{"\xfe.png", "other.png"}
                                 << shownByte + QStringLiteral(".png") << QByteArray("\xfe.png");
    // Files are made in list order, so the folder has to stand before the file inside it. Both
    // parts of the chosen path need recovering here.
    QTest::newRow("a byte name in a byte folder")
        << QList<QByteArray>{"\xe9/", "\xe9/\xfe.png"}
        << shownByte + QStringLiteral("/") + shownByte + QStringLiteral(".png")
        << QByteArray("\xe9/\xfe.png");
    QTest::newRow("a new name typed with the character: as typed")
        << QList<QByteArray>{"other.png"} << shownByte + QStringLiteral(".png")
        << QByteArray("\xef\xbf\xbd.png");
    // Both files would match the shown name. The one whose bytes equal the typed character wins
    // over the one that only looks like it.
    QTest::newRow("two names that show alike: the one of the character itself")
        << QList<QByteArray>{"\xfe.png", "\xef\xbf\xbd.png"} << shownByte + QStringLiteral(".png")
        << QByteArray("\xef\xbf\xbd.png");
    QTest::newRow("a plain name") << QList<QByteArray>{"\xfe.png"} << QStringLiteral("plain.png")
                                  << QByteArray("plain.png");
}

void TestFileName::chooserNameFindsTheFileItShowed() {
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, meant);
    const test::ByteNamedFolder dir;
    const QByteArray folder = dir.bytes() + '/';
    for (const QByteArray& file : files) {
        // A trailing slash in the row marks a folder.
        if (file.endsWith('/'))
            QVERIFY(::mkdir((folder + file).constData(), 0755) == 0);
        else
            QVERIFY(makeFile(folder + file));
    }
    // The comparison is made in bytes, because two different files can have the same shown name.
    QCOMPARE(fileNameBytes(recoveredFileName(dir.path() + u'/' + chosen)), folder + meant);
}

QTEST_GUILESS_MAIN(TestFileName)
#include "tst_filename.moc"
