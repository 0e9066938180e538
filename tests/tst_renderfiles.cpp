// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's files, through the real program: names given as bytes, a gallery among files
// and links it did not make, the settings of stored models and pictures, model names on a
// terminal, large pictures read back, and signals during a write. Everything it makes lies in
// the test's own temporary folder.

#include "curve/PictureSettings.h"
#include "files/SafeFile.h"
#include "renderer/EndingSignals.h"
#include "support/ByteNames.h"
#include "support/FileNodes.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

using namespace vyuneta;

namespace {

using Bytes = QList<QByteArray>;

// A running renderer, started with its arguments exactly as bytes.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

struct Finished {
    int status = -1; // as waitpid() gives it; -1 when it had to be killed
    QByteArray out;
    QByteArray err;
    int exitCode() const { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

Child start(const Bytes& arguments, const QByteArray& folder) {
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // The ending signals as a shell starts a foreground program with them, whatever the test's
    // own parent ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    QByteArray program(VYUNETA_RENDER);
    std::vector<char*> argv{program.data()};
    Bytes copies = arguments;
    for (QByteArray& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Child child;
    if (::posix_spawn(&child.pid, program.constData(), &actions, &attributes, argv.data(),
                      environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    child.out = out[0];
    child.err = err[0];
    return child;
}

// Reads the child's output to its end and waits for it, a minute at most.
Finished finish(Child& child) {
    Finished result;
    QElapsedTimer clock;
    clock.start();
    pollfd fds[2] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}};
    QByteArray* into[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0 && clock.elapsed() < 60000) {
        if (::poll(fds, 2, 100) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, n);
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
    if (open > 0)
        ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    result.status = open > 0 ? -1 : status;
    return result;
}

Finished render(const Bytes& arguments, const QByteArray& folder) {
    Child child = start(arguments, folder);
    return finish(child);
}

// The names of a folder as the bytes they are.
Bytes entries(const QByteArray& folder) {
    Bytes names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.append(name);
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray contents(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool writeBytes(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
    return ::close(fd) == 0 && ok;
}

enum class Kind { Missing, Regular, Link, Folder };

Kind kindOf(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISLNK(status.st_mode))
        return Kind::Link;
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Regular;
}

// One model line of the data file, its fields as given (ASCII).
QByteArray modelLine(const QByteArray& name, const QByteArray& steps = "300",
                     const QByteArray& step = "0.5", const QByteArray& scale = "1") {
    return '"' + name + "\",\"60\",\"20\",\"40\",\"" + step + "\",\"" + scale + "\",\"1\",\"" +
           steps + "\",\"\"\r\n";
}

// A PNG as the program writes one: its size and the settings that drew it in its text chunk.
bool writeSettingsPicture(const QByteArray& path, QSize size, const PictureSettings& settings) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setText(QString::fromLatin1(pictureSettingsKey), pictureSettingsText(settings));
    // Saved by the bytes of the name: Qt's own saving would change a name that is not UTF-8.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "png") &&
           writeBytes(path, bytes);
}

// A valid PNG of 16 bits to the channel (RGBA), all black and clear, with the settings that
// drew it; written a row at a time, as the whole picture would take gigabytes.
bool writeDeepPicture(const QByteArray& path, QSize size) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&png](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        const auto be = [](quint32 v) {
            const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            return QByteArray(b, 4);
        };
        png += be(static_cast<quint32>(data.size())) + body +
               be(static_cast<quint32>(
                   ::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size())));
    };
    const auto be32 = [](int v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    chunk("IHDR", be32(size.width()) + be32(size.height()) + QByteArray("\x10\x06\0\0\0", 5));
    chunk("tEXt", QByteArray(pictureSettingsKey) + '\0' +
                      pictureSettingsText(PictureSettings{}).toLatin1());
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return false;
    const QByteArray row(1 + size.width() * 8, '\0'); // filter byte, then the pixels
    QByteArray compressed;
    char out[1 << 16];
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, static_cast<qsizetype>(sizeof out - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk("IDAT", compressed);
    chunk("IEND", {});
    return writeBytes(path, png);
}

QSize pngSize(const QByteArray& path) {
    QImageReader reader(QFile::decodeName(path), "png");
    return reader.size();
}

// Whether a message is all the renderer's own Russian words: no English of a library in it.
bool hasForeignWords(const QByteArray& message) {
    static const QRegularExpression english(QStringLiteral("\\b(Unable|libpng|error|image)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return english.match(QString::fromUtf8(message)).hasMatch();
}

const QByteArray replacement = "\xef\xbf\xbd"; // U+FFFD in UTF-8: how Qt shows a foreign byte

} // namespace

class TestRenderFiles : public QObject {
    Q_OBJECT
private slots:
    void init();

    // Names that are not UTF-8
    void byteNamesReachTheSystemUnchanged_data();
    void byteNamesReachTheSystemUnchanged();

    // The gallery among files it did not write
    void galleryKeepsWhatItDidNotWrite_data();
    void galleryKeepsWhatItDidNotWrite();

    // The same checks for every source of settings
    void storedSettingsAreCheckedAsOptionsAre_data();
    void storedSettingsAreCheckedAsOptionsAre();

    // Model names on a terminal
    void controlCharactersOfModelNamesAreWrittenOut_data();
    void controlCharactersOfModelNamesAreWrittenOut();

    // --from
    void fromReadsBackLargePictures_data();
    void fromReadsBackLargePictures();
    void fromSaysWhyInRussian_data();
    void fromSaysWhyInRussian();

    // Signals and exits
    void signalDuringAWriteLeavesNoTemporary_data();
    void signalDuringAWriteLeavesNoTemporary();
    void signalOnceThePictureIsInPlaceChangesNothing_data();
    void signalOnceThePictureIsInPlaceChangesNothing();
    void closedReaderIsExitOneWithOneLine_data();
    void closedReaderIsExitOneWithOneLine();

private:
    QByteArray path(const QByteArray& name) const { return folder_ + '/' + name; }

    std::unique_ptr<test::ByteNamedFolder> dir_;
    QByteArray folder_;
};

void TestRenderFiles::init() {
    dir_ = std::make_unique<test::ByteNamedFolder>();
    QVERIFY(dir_->isValid());
    folder_ = dir_->bytes();
}

void TestRenderFiles::byteNamesReachTheSystemUnchanged_data() {
    // Each row names a file by a byte that is not UTF-8; Qt's decoding would make it the
    // replacement character, the name of another file that is there too and must stay apart.
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<QByteArray>("made");   // what the run must create, by its bytes
    QTest::addColumn<QByteArray>("listed"); // what it must print, when anything
    QTest::newRow("-o") << Bytes{"--steps", "10", "-o", "\xfe.png"} << QByteArray("\xfe.png")
                        << QByteArray();
    QTest::newRow("--models") << Bytes{"--models", "\xfe.dat", "--list-models"} << QByteArray()
                              << QByteArray("Byte\n");
    QTest::newRow("--from") << Bytes{"--from", "\xfe.png", "-o", "copy.png"}
                            << QByteArray("copy.png") << QByteArray();
    QTest::newRow("--gallery") << Bytes{"--models", "m.dat", "--gallery", "g\xfe"}
                               << QByteArray("g\xfe/index.png") << QByteArray();
}

void TestRenderFiles::byteNamesReachTheSystemUnchanged() {
    QFETCH(Bytes, arguments);
    QFETCH(QByteArray, made);
    QFETCH(QByteArray, listed);
    // The look-alikes, named as the mangled names would be.
    QVERIFY(writeBytes(path(replacement + ".png"), "not to be replaced"));
    QVERIFY(writeBytes(path(replacement + ".dat"), modelLine("Decoy")));
    QVERIFY(::mkdir(path("g" + replacement).constData(), 0755) == 0);
    // The files the byte names name: a model file, and a picture of 40 x 30 whose look-alike
    // is of another size.
    const bool from = arguments.contains("--from");
    QVERIFY(writeBytes(path("m.dat"), modelLine("Model")));
    if (arguments.contains("--models") && !arguments.contains("m.dat"))
        QVERIFY(writeBytes(path("\xfe.dat"), modelLine("Byte")));
    if (from) {
        QVERIFY(writeSettingsPicture(path("\xfe.png"), {40, 30}, PictureSettings{}));
        QVERIFY(writeSettingsPicture(path(replacement + ".png"), {20, 10}, PictureSettings{}));
    }
    const QByteArray decoy = contents(path(replacement + ".png"));

    const Finished run = render(arguments, folder_);
    QVERIFY2(run.exitCode() == 0, run.err.constData());
    QCOMPARE(run.out, listed);
    if (!made.isEmpty())
        QVERIFY2(kindOf(path(made)) == Kind::Regular, made.constData());
    if (from)
        QCOMPARE(pngSize(path("copy.png")), QSize(40, 30));
    QCOMPARE(contents(path(replacement + ".png")), decoy);
    QCOMPARE(entries(path("g" + replacement)), Bytes{});
}

void TestRenderFiles::galleryKeepsWhatItDidNotWrite_data() {
    // The folder holds, under the name of model "Alpha"'s picture, something the gallery did
    // not write; outside.txt lies beside the gallery's folder, outside it.
    QTest::addColumn<QString>("there"); // regular, link, dangling, folder, sheet, both
    QTest::addColumn<bool>("force");
    QTest::addColumn<QByteArray>("written"); // where Alpha's picture must go
    QTest::newRow("a file of the picture's name")
        << "regular" << false << QByteArray("Alpha-2.png");
    QTest::newRow("a file of the picture's name and its -2 too")
        << "both" << false << QByteArray("Alpha-3.png");
    QTest::newRow("a link to a file outside the folder")
        << "link" << false << QByteArray("Alpha-2.png");
    QTest::newRow("a dangling link out of the folder")
        << "dangling" << false << QByteArray("Alpha-2.png");
    QTest::newRow("a folder of the picture's name")
        << "folder" << false << QByteArray("Alpha-2.png");
    QTest::newRow("a contact sheet of an earlier run")
        << "sheet" << false << QByteArray("Alpha.png");
    QTest::newRow("--force replaces a regular file")
        << "regular" << true << QByteArray("Alpha.png");
    QTest::newRow("--force never follows a link") << "link" << true << QByteArray("Alpha-2.png");
    QTest::newRow("--force never follows a dangling link")
        << "dangling" << true << QByteArray("Alpha-2.png");
}

void TestRenderFiles::galleryKeepsWhatItDidNotWrite() {
    QFETCH(QString, there);
    QFETCH(bool, force);
    QFETCH(QByteArray, written);
    QVERIFY(writeBytes(path("m.dat"), modelLine("Alpha") + modelLine("Beta")));
    QVERIFY(writeBytes(path("outside.txt"), "precious"));
    QVERIFY(::mkdir(path("g").constData(), 0755) == 0);
    const QByteArray alpha = path("g/Alpha.png");
    const QByteArray old = "an older file of the user's";
    if (there == u"regular" || there == u"both")
        QVERIFY(writeBytes(alpha, old));
    if (there == u"both")
        QVERIFY(writeBytes(path("g/Alpha-2.png"), old));
    if (there == u"link")
        QVERIFY(::symlink("../outside.txt", alpha.constData()) == 0);
    if (there == u"dangling")
        QVERIFY(::symlink("../created-outside.png", alpha.constData()) == 0);
    if (there == u"folder")
        QVERIFY(::mkdir(alpha.constData(), 0755) == 0);
    if (there == u"sheet")
        QVERIFY(writeBytes(path("g/index.png"), old));

    Bytes arguments{"--models", "m.dat", "--size", "80x60", "--gallery", "g"};
    if (force)
        arguments << "--force";
    const Finished run = render(arguments, folder_);
    QVERIFY2(run.exitCode() == 0, run.err.constData());

    // Alpha's picture is where it may go, and a picture.
    QCOMPARE(pngSize(path("g/" + written)), QSize(80, 60));
    QCOMPARE(pngSize(path("g/Beta.png")), QSize(80, 60));
    // Nothing outside the folder changed or appeared.
    QCOMPARE(contents(path("outside.txt")), QByteArray("precious"));
    QCOMPARE(kindOf(path("created-outside.png")), Kind::Missing);
    // What was there stays, unless --force replaced a regular file with the picture.
    if (there == u"link" || there == u"dangling")
        QCOMPARE(kindOf(alpha), Kind::Link);
    if (there == u"folder")
        QCOMPARE(kindOf(alpha), Kind::Folder);
    if ((there == u"regular" || there == u"both") && !force)
        QCOMPARE(contents(alpha), old);
    if (there == u"both")
        QCOMPARE(contents(path("g/Alpha-2.png")), old);
    if (there == u"sheet") {
        QCOMPARE(contents(path("g/index.png")), old);
        QVERIFY(pngSize(path("g/index-2.png")).isValid());
    } else {
        QVERIFY(pngSize(path("g/index.png")).isValid());
    }
    // A name taken is said, with the name the picture went to.
    if (written != "Alpha.png")
        QVERIFY2(QString::fromUtf8(run.err).contains(QString::fromUtf8(written)),
                 run.err.constData());
}

void TestRenderFiles::storedSettingsAreCheckedAsOptionsAre_data() {
    QTest::addColumn<QByteArray>("model");   // the line of the data file m.dat
    QTest::addColumn<QByteArray>("picture"); // the settings line of the picture p.png
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // the start of the message
    const QByteArray good = modelLine("Model");
    const PictureSettings defaults;
    const QByteArray plain = pictureSettingsText(defaults).toUtf8();
    const auto withSteps = [&](const char* steps) {
        PictureSettings s;
        s.curve.stepCount = QString::fromLatin1(steps);
        return pictureSettingsText(s).toUtf8();
    };
    const auto withStep = [&](const char* step) {
        PictureSettings s;
        s.curve.paramStep = QString::fromLatin1(step);
        return pictureSettingsText(s).toUtf8();
    };
    QTest::newRow("option: 1e300 steps")
        << good << plain << Bytes{"--steps", "1e300", "-o", "x.png"} << 2 << "--steps";
    QTest::newRow("model: infinite steps")
        << modelLine("Model", "9e999") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "-o", "x.png"} << 2
        << "--model: в модели «Model» число шагов «9e999»";
    QTest::newRow("model: 1e300 steps")
        << modelLine("Model", "1e300") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "-o", "x.png"} << 2
        << "--model: в модели «Model» число шагов «1e300»";
    QTest::newRow("model: infinite step")
        << modelLine("Model", "300", "9e999") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "-o", "x.png"} << 2
        << "--model: в модели «Model» шаг";
    QTest::newRow("model: infinite scale")
        << modelLine("Model", "300", "0.5", "1e999") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "-o", "x.png"} << 2
        << "--model: в модели «Model» масштаб";
    QTest::newRow("gallery model: 1e300 steps") << good + modelLine("Endless", "1e300") << plain
                                                << Bytes{"--models", "m.dat", "--gallery", "g"} << 2
                                                << "--gallery: в модели «Endless» число шагов";
    QTest::newRow("picture: infinite steps")
        << good << withSteps("9e999") << Bytes{"--from", "p.png", "-o", "x.png"} << 2
        << "--from: в картинке";
    QTest::newRow("picture: 1e300 steps")
        << good << withSteps("1e300") << Bytes{"--from", "p.png", "-o", "x.png"} << 2
        << "--from: в картинке";
    QTest::newRow("picture: infinite step")
        << good << withStep("1e999") << Bytes{"--from", "p.png", "-o", "x.png"} << 2
        << "--from: в картинке";
    // One past 2^53 reads as 2^53 itself in a double.
    QTest::newRow("option: one past 2^53 steps")
        << good << plain << Bytes{"--steps", "9007199254740993", "-o", "x.png"} << 2 << "--steps";
    QTest::newRow("model: one past 2^53 steps")
        << modelLine("Model", "9007199254740993") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "-o", "x.png"} << 2
        << "--model: в модели «Model» число шагов «9007199254740993»";
    QTest::newRow("gallery model: one past 2^53 steps")
        << good + modelLine("Endless", "9007199254740993") << plain
        << Bytes{"--models", "m.dat", "--gallery", "g"} << 2
        << "--gallery: в модели «Endless» число шагов";
    QTest::newRow("picture: one past 2^53 steps")
        << good << withSteps("9007199254740993") << Bytes{"--from", "p.png", "-o", "x.png"} << 2
        << "--from: в картинке";
    QTest::newRow("gallery of a missing model file")
        << good << plain << Bytes{"--models", "none.dat", "--gallery", "g"} << 2
        << "--gallery: нет файла моделей";
    // A later option sets the count the stored one would have: the run goes ahead.
    QTest::newRow("model's endless count overridden")
        << modelLine("Model", "1e300") << plain
        << Bytes{"--models", "m.dat", "--model", "Model", "--steps", "100", "-o", "x.png"} << 0
        << "";
    QTest::newRow("gallery's endless count overridden")
        << good + modelLine("Endless", "1e300") << plain
        << Bytes{"--models", "m.dat", "--size", "40x30", "--gallery", "g", "--steps", "100"} << 0
        << "";
    QTest::newRow("picture's endless count overridden")
        << good << withSteps("1e300") << Bytes{"--from", "p.png", "--steps", "100", "-o", "x.png"}
        << 0 << "";
}

void TestRenderFiles::storedSettingsAreCheckedAsOptionsAre() {
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, picture);
    QFETCH(Bytes, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QVERIFY(writeBytes(path("m.dat"), model));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setText(QString::fromLatin1(pictureSettingsKey), QString::fromUtf8(picture));
    QVERIFY(image.save(QFile::decodeName(path("p.png")), "png"));
    const Bytes before = entries(folder_);

    // An endless plot would run for years; a minute is the test's bound on any run.
    const Finished run = render(arguments, folder_);
    QVERIFY2(run.status >= 0, "the render did not end within a minute");
    QVERIFY2(run.exitCode() == exitCode, run.err.constData());
    if (exitCode == 0)
        return;
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("vyuneta-render: ") + said),
             run.err.constData());
    QCOMPARE(entries(folder_), before); // nothing drawn, not even a part of a gallery
}

void TestRenderFiles::controlCharactersOfModelNamesAreWrittenOut_data() {
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<bool>("onStderr");
    QTest::newRow("--list-models") << Bytes{"--models", "m.dat", "--list-models"} << false;
    QTest::newRow("the names an unknown model's message lists")
        << Bytes{"--models", "m.dat", "--model", "Nothing", "-o", "x.png"} << true;
}

void TestRenderFiles::controlCharactersOfModelNamesAreWrittenOut() {
    QFETCH(Bytes, arguments);
    QFETCH(bool, onStderr);
    // A name that would retitle the terminal window and ring its bell, and one with a carriage
    // return that would overwrite the line.
    QVERIFY(
        writeBytes(path("m.dat"), modelLine("Title\x1b]0;owned\x07") + modelLine("Over\rwritten")));
    const Finished run = render(arguments, folder_);
    const QByteArray shown = onStderr ? run.err : run.out;
    for (const char c : shown)
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 || c == '\n', shown.toHex(' ').constData());
    QVERIFY2(shown.contains("Title\\x1b]0;owned\\x07"), shown.constData());
    QVERIFY2(shown.contains("Over\\x0dwritten"), shown.constData());
}

void TestRenderFiles::fromReadsBackLargePictures_data() {
    // Qt refuses an image over 128 MB by default: 5792 x 5792 pixels of four bytes.
    QTest::addColumn<Bytes>("options");
    QTest::newRow("6000 x 6000") << Bytes{"--size", "6000x6000", "--radii", "500,137,400"};
    QTest::newRow("16384 x 2100, see-through")
        << Bytes{"--size", "16384x2100", "--radii", "300,37,200", "--transparent"};
}

void TestRenderFiles::fromReadsBackLargePictures() {
    QFETCH(Bytes, options);
    const Finished first = render(Bytes(options) << "--steps"
                                                 << "2000"
                                                 << "-o"
                                                 << "first.png",
                                  folder_);
    QVERIFY2(first.exitCode() == 0, first.err.constData());
    const Finished again = render({"--from", "first.png", "-o", "again.png"}, folder_);
    QVERIFY2(again.exitCode() == 0, again.err.constData());
    QVERIFY(contents(path("again.png")) == contents(path("first.png")));
}

void TestRenderFiles::fromSaysWhyInRussian_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text, not a picture") << "text"
                                         << "это не картинка PNG";
    QTest::newRow("a picture cut short") << "cut"
                                         << "данные картинки повреждены";
    QTest::newRow("no such file") << "missing"
                                  << "нет такого файла";
    QTest::newRow("a folder") << "folder"
                              << "это папка";
    QTest::newRow("a pipe, not waited on") << "pipe"
                                           << "это не обычный файл";
    QTest::newRow("a valid 16-bit picture too large to read") << "deep"
                                                              << "16 битами на канал";
}

void TestRenderFiles::fromSaysWhyInRussian() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    const QByteArray source = path("p.png");
    if (what == u"text")
        QVERIFY(writeBytes(source, "Just text.\n"));
    if (what == u"cut") {
        QImage image(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x, y, x * y));
        image.setText(QString::fromLatin1(pictureSettingsKey),
                      pictureSettingsText(PictureSettings{}));
        QVERIFY(image.save(QFile::decodeName(source), "png"));
        const QByteArray whole = contents(source);
        QVERIFY(writeBytes(source, whole.left(whole.size() / 2)));
    }
    if (what == u"folder")
        QVERIFY(::mkdir(source.constData(), 0755) == 0);
    if (what == u"pipe")
        QVERIFY(test::makeFifo(QFile::decodeName(source)));
    if (what == u"deep") // beyond 128 megapixels, which 16 bits to the channel make a gigabyte
        QVERIFY(writeDeepPicture(source, {11600, 11600}));
    const Finished run = render({"--from", "p.png", "-o", "x.png"}, folder_);
    QCOMPARE(run.exitCode(), 2);
    const QString error = QString::fromUtf8(run.err);
    QVERIFY2(error.startsWith(QStringLiteral("vyuneta-render: --from: ")), run.err.constData());
    QVERIFY2(error.contains(reason), run.err.constData());
    QVERIFY2(!hasForeignWords(run.err), run.err.constData());
    QCOMPARE(kindOf(path("x.png")), Kind::Missing);
}

void TestRenderFiles::signalDuringAWriteLeavesNoTemporary_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// The signal comes while the picture's bytes go to the disk: once the renderer holds a file of
// the folder open, which it does only then.
void TestRenderFiles::signalDuringAWriteLeavesNoTemporary() {
    QFETCH(int, signal);
    const QByteArray out = path("out");
    QVERIFY(::mkdir(out.constData(), 0755) == 0);
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        // An uncompressed bitmap of 108 MB takes a while to write.
        Child child = start({"--size", "6000x6000", "--steps", "10", "-o", "out/big.bmp"}, folder_);
        QVERIFY(child.pid > 0);
        const QByteArray fds = "/proc/" + QByteArray::number(child.pid) + "/fd";
        for (int poll = 0; poll < 200000 && !caught; ++poll) {
            DIR* listing = ::opendir(fds.constData());
            if (!listing)
                break; // it has ended
            while (const dirent* entry = ::readdir(listing)) {
                char target[4096];
                const QByteArray link = fds + '/' + entry->d_name;
                const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
                if (n > 0 && QByteArray(target, n).startsWith(out + '/')) {
                    caught = ::kill(child.pid, signal) == 0;
                    break;
                }
            }
            ::closedir(listing);
        }
        const Finished run = finish(child);
        if (!caught) {
            // Done before it was seen writing: start again from an empty folder.
            ::unlink(path("out/big.bmp").constData());
            continue;
        }
        QVERIFY2(
            run.status >= 0 && WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal,
            qPrintable(
                QStringLiteral("status %1: %2").arg(run.status).arg(QString::fromUtf8(run.err))));
    }
    if (!caught)
        QSKIP("the renderer wrote its picture before the test could see it writing");
    QCOMPARE(entries(out), Bytes{});
}

namespace {

// Sends the process a signal at a chosen call of a write.
class SignalAt final : public SystemCalls {
public:
    explicit SignalAt(bool atRename) : atRename_(atRename) {}
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (!atRename_)
            ::raise(SIGTERM);
        return SystemCalls::write(fd, data, size);
    }
    int rename(const char* from, const char* to) override {
        if (atRename_)
            ::raise(SIGTERM);
        return SystemCalls::rename(from, to);
    }

private:
    bool atRename_;
};

} // namespace

void TestRenderFiles::signalOnceThePictureIsInPlaceChangesNothing_data() {
    QTest::addColumn<bool>("atRename");
    QTest::addColumn<int>("status"); // 128 + the signal where it ends the process
    QTest::newRow("while the bytes go in: ended by the signal, nothing left")
        << false << 128 + SIGTERM;
    QTest::newRow("while the picture takes its name: the picture stands, status 0") << true << 0;
}

// The renderer's way to its last picture, in a process of its own: its handlers, then the
// picture put in place, a signal arriving on the way.
void TestRenderFiles::signalOnceThePictureIsInPlaceChangesNothing() {
    QFETCH(bool, atRename);
    QFETCH(int, status);
    const QByteArray picture = path("picture.png");
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGTERM, SIG_DFL);
        removeTemporariesOnEndingSignals();
        finalPictureFollows();
        SignalAt calls(atRename);
        const auto written = SafeFile(calls).write(QFile::decodeName(picture), "the picture");
        ::_exit(written ? 0 : 3);
    }
    int ended = 0;
    QCOMPARE(::waitpid(child, &ended, 0), child);
    QCOMPARE(WIFSIGNALED(ended) ? 128 + WTERMSIG(ended) : WEXITSTATUS(ended), status);
    QCOMPARE(entries(folder_), status == 0 ? Bytes{"picture.png"} : Bytes{});
    if (status == 0)
        QCOMPARE(contents(picture), QByteArray("the picture"));
}

void TestRenderFiles::closedReaderIsExitOneWithOneLine_data() {
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<bool>("fifo"); // the picture goes into a FIFO, else to the standard output
    QTest::newRow("-o - | head -c 10")
        << Bytes{"--size", "1000x1000", "--steps", "10", "--format", "bmp", "-o", "-"} << false;
    QTest::newRow("--print-points | head")
        << Bytes{"--steps", "100000000", "--print-points"} << false;
    QTest::newRow("a FIFO whose reader closes")
        << Bytes{"--size", "1000x1000", "--steps", "10", "-o", "out.bmp"} << true;
}

// The reader takes ten bytes and goes, as `head -c 10` does.
void TestRenderFiles::closedReaderIsExitOneWithOneLine() {
    QFETCH(Bytes, arguments);
    QFETCH(bool, fifo);
    int reader = -1;
    if (fifo) {
        QVERIFY(test::makeFifo(QFile::decodeName(path("out.bmp"))));
        reader = ::open(path("out.bmp").constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    }
    Child child = start(arguments, folder_);
    QVERIFY(child.pid > 0);
    if (!fifo)
        reader = std::exchange(child.out, -1);
    QByteArray taken;
    while (taken.size() < 10) {
        pollfd wait{reader, POLLIN, 0};
        ::poll(&wait, 1, 60000);
        char buffer[10];
        const ssize_t n =
            ::read(reader, buffer, sizeof buffer - static_cast<std::size_t>(taken.size()));
        if (n == 0)
            break;
        if (n > 0)
            taken.append(buffer, n);
    }
    ::close(reader);
    QCOMPARE(taken.size(), 10);
    if (!fifo) { // nothing more to read there: a pipe already at its end stands in
        int ended[2];
        QVERIFY(::pipe2(ended, O_CLOEXEC) == 0);
        ::close(ended[1]);
        child.out = ended[0];
    }
    const Finished run = finish(child);
    QVERIFY2(run.status >= 0 && WIFEXITED(run.status),
             qPrintable(QStringLiteral("status %1").arg(run.status)));
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("закрыла")), run.err.constData());
}

QTEST_GUILESS_MAIN(TestRenderFiles)
#include "tst_renderfiles.moc"
