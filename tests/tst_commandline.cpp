// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the two programs as a user meets them in a shell: help, version,
// mistakes, standard input and output, terminals, the completion and the manual pages. Every
// case runs the real programs.

#include "support/PrivateTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Runs the two built programs as child processes and judges them by exit status, standard output,
// standard error and the files they leave. Test data rows hold arguments and expected words; the
// test bodies pass them to run(), render() or renderOnTerminal(), which return a plain record of
// the outcome. init() gives each row a fresh temporary folder that serves as the working
// directory, so relative names land there. Other tests source the completion script in bash and
// read or format the manual pages.
struct Run {
    int exitCode = -1; // -1: did not end by itself in time, or crashed
    QByteArray out;
    QByteArray err;
};

// The environment of a session without any display: a program that tried to open a window
// could not.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: a value such as "offscreen" would let a window open without a
    // display, and the rows that expect the "no display" message would fail.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The same with the locale of the environment given by its variables, and no other.
QProcessEnvironment inLocale(const QStringList& variables) {
    QProcessEnvironment environment = withoutDisplay();
    // These override one another, LC_ALL before LC_MESSAGES before LANG, so one left over from the
    // caller's session could outweigh what a row sets. With an empty list the program finds no
    // locale at all.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return environment;
}

Run run(const QString& program, const QStringList& arguments, const QString& folder,
        const QByteArray& input = {}, const QProcessEnvironment& environment = withoutDisplay()) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Run result;
    // A program that cannot be started leaves the -1 in place, which no row expects, so the test
    // fails at the exit status.
    if (!p.waitForStarted(10000))
        return result;
    p.write(input);
    // Closing tells the child that its input has ended, once the bytes written above are through.
    // Without it a program reading standard input would wait for more until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000)) {
        p.kill();
        // Waits for the killed child to be gone, so that the QProcess is not destroyed while its
        // process still runs. The output gathered so far is not passed on.
        p.waitForFinished();
        return result;
    }
    // After a crash exitCode() has no meaning, so it is used for a normal exit alone.
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    return result;
}

Run render(const QStringList& arguments, const QString& folder, const QByteArray& input = {}) {
    return run(QStringLiteral(VYUNETA_RENDER), arguments, folder, input);
}

// The renderer with its standard output on a terminal of the given width.
struct TerminalRun {
    // Stays true until the terminal is ready, so a caller can tell a machine without the means
    // from a program that failed. It must be looked at before the exit status, which is -1 in both
    // cases.
    bool skipped = true;
    int exitCode = -1;
    QByteArray shown; // what reached the terminal
    QByteArray err;
};

TerminalRun renderOnTerminal(const QStringList& arguments, const QString& folder, int columns) {
    TerminalRun result;
    const QString mountPoint = folder + QStringLiteral("/pts");
    // The mount needs an existing folder. It stays behind in the test's folder, so a test that
    // runs on a terminal cannot also check that the folder is empty.
    QDir().mkpath(mountPoint);
    // Made before the process and therefore destroyed after it: the terminal is not closed and
    // unmounted under a running program.
    vyuneta::test::PrivateTerminal terminal(mountPoint, columns);
    if (!terminal.ready())
        return result;
    result.skipped = false;
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(withoutDisplay());
    // Standard output alone goes to the terminal. Standard error stays on a pipe, so messages can
    // be told from what was shown.
    p.setStandardOutputFile(terminal.endPath());
    p.start(QStringLiteral(VYUNETA_RENDER), arguments);
    // The terminal is read while the program runs, so that it never waits for room.
    QByteArray shown;
    // Each pass waits up to 20 ms, so 1000 passes make the limit of 20 seconds. A program that
    // ends earlier ends the wait and the loop at once.
    for (int waited = 0; waited < 20000 && p.state() != QProcess::NotRunning; waited += 20) {
        p.waitForFinished(20);
        // take() returns the whole text since the start, not just the new part, so the result is
        // assigned and not appended.
        shown = terminal.take();
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return result;
    }
    result.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Read once more after the exit, for bytes written between the last look and the end.
    result.shown = terminal.take();
    result.err = p.readAllStandardError();
    return result;
}

QString text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// Expects decoded text: in raw UTF-8 a Cyrillic letter would count as two. The count is of UTF-16
// units, which equals columns for the Latin and Cyrillic letters used here. An empty text gives 0.
int widest(const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, static_cast<int>(line.size()));
    return widest;
}

// An unreadable file gives the same empty bytes as an empty one; callers find out by checking for
// content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed QVERIFY returns from this helper and not from the test that called it: the failure
    // is recorded, but the test runs on. The file is closed when the helper returns, so the bytes
    // are on hand before a program is started.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Two models, Windows-1251 text as the window writes it, and a third record cut off in its
// fourth field, as a crash while writing or an editor might leave it.
QByteArray damagedModelFile() {
    // The third record opens its fourth field and stops after one digit, with no closing quote and
    // no line end. A reader must therefore report record 3 and keep two models. The space in
    // "Second one" also serves the completion test, which expects it quoted.
    QByteArray bytes = "\"Simple\",\"50\",\"50\",\"50\",\"0.5\",\"1\",\"1\",\"100\",\"0\"\r\n"
                       "\"Second one\",\"60\",\"20\",\"10\",\"0.2\",\"1\",\"1\",\"100\",\"0\"\r\n"
                       "\"Third\",\"60\",\"20\",\"1";
    return bytes;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void init();

    void programAnswersWithoutAWindowOrModelFile_data();
    void programAnswersWithoutAWindowOrModelFile();
    void versionIsTheProjectVersion_data();
    void versionIsTheProjectVersion();

    void helpFitsItsColumns_data();
    void helpFitsItsColumns();
    void mistypedOptionNamesTheNearest_data();
    void mistypedOptionNamesTheNearest();
    void doubleDashEndsTheOptions_data();
    void doubleDashEndsTheOptions();

    void pictureOntoATerminalIsRefused_data();
    void pictureOntoATerminalIsRefused();
    void modelsFromStandardInput();
    void unknownExtensionIsToldAndGivesABitmap_data();
    void unknownExtensionIsToldAndGivesABitmap();
    void modelFileReadShortIsTold_data();
    void modelFileReadShortIsTold();

    void completionOffersOptionsValuesAndModels_data();
    void completionOffersOptionsValuesAndModels();
    void messagesStartedInUpperOrLowerCaseAtRandom_data();
    void messagesStartedInUpperOrLowerCaseAtRandom();
    void rendererSpokeRussianUnderEveryLocale_data();
    void rendererSpokeRussianUnderEveryLocale();
    void manualPagesSayWhatTheProgramsDo_data();
    void manualPagesSayWhatTheProgramsDo();
    void manualPagesFormatWithoutWarnings_data();
    void manualPagesFormatWithoutWarnings();

private:
    // Made anew in init(), which runs after a test's _data function. The rows therefore hold
    // relative names or paths built in, and must not use this folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestCommandLine::init() {
    // Assigning the new folder destroys the previous row's, which removes its files with it.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestCommandLine::programAnswersWithoutAWindowOrModelFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on standard output with 0, else on standard error

    // A plain literal is streamed into a row as a QString read from UTF-8, so it fits the QString
    // columns and may hold Russian text.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "  -V, --version";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Использование: vyuneta";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "vyuneta (Вьюнета) ";
    QTest::newRow("-V") << QStringList{"-V"} << 0 << "GPLv3+";
    QTest::newRow("unknown option") << QStringList{"--radii"} << 2 << "«--radii»";
    QTest::newRow("a file name") << QStringList{"Vyunet.dat"} << 2 << "«Vyunet.dat»";
    QTest::newRow("help with more") << QStringList{"--help", "--version"} << 2 << "--help";
    // The two dashes end the options and nothing follows, so the program goes on to open its
    // window. That fails with status 1, while a wrong command line gives 2.
    QTest::newRow("two dashes were refused")
        << QStringList{"--"} << 1 << "vyuneta: нет дисплея, окну негде открыться";
    QTest::newRow("an option after two dashes is an argument")
        << QStringList{"--", "--help"} << 2 << "лишний аргумент «--help»";
    // The toolkit's own words and an abort (status 134) were all a user without X got.
    QTest::newRow("no display aborted in English")
        << QStringList{} << 1 << "vyuneta: нет дисплея, окну негде открыться";
}

void TestCommandLine::programAnswersWithoutAWindowOrModelFile() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Run result = run(QStringLiteral(VYUNETA_PROGRAM), arguments, dir_->path());
    QCOMPARE(result.exitCode, exitCode);
    // An answer that was asked for belongs on standard output, a complaint on standard error; the
    // status tells which one to search.
    const QString shown = text(exitCode == 0 ? result.out : result.err);
    QVERIFY2(shown.contains(said), qPrintable(shown));
    // A refusal must leave standard output empty, so that a pipe behind the program gets no stray
    // text.
    if (exitCode != 0)
        QVERIFY(result.out.isEmpty());
    QVERIFY2(QDir(dir_->path()).isEmpty(), "the program made a file");
}

void TestCommandLine::versionIsTheProjectVersion_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("option");
    QTest::newRow("vyuneta --version") << VYUNETA_PROGRAM << "vyuneta"
                                       << "--version";
    QTest::newRow("vyuneta-render --version") << VYUNETA_RENDER << "vyuneta-render"
                                              << "--version";
    QTest::newRow("vyuneta-render -V") << VYUNETA_RENDER << "vyuneta-render"
                                       << "-V";
}

void TestCommandLine::versionIsTheProjectVersion() {
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, option);
    const Run result = run(program, {option}, dir_->path());
    QCOMPARE(result.exitCode, 0);
    // The first line alone is compared, as more text may follow it. It must match exactly:
    // "vyuneta-render (Вьюнета) " and then the version from the build.
    QCOMPARE(text(result.out).section(u'\n', 0, 0),
             QStringLiteral("%1 (Вьюнета) %2").arg(name, QStringLiteral(VYUNETA_PROJECT_VERSION)));
    QVERIFY(result.err.isEmpty());
}

void TestCommandLine::helpFitsItsColumns_data() {
    QTest::addColumn<int>("columns"); // 0: standard output is a pipe
    QTest::addColumn<int>("widest");
    QTest::newRow("pipe: 80") << 0 << 80;
    QTest::newRow("terminal of 80") << 80 << 80;
    QTest::newRow("terminal of 52") << 52 << 52;
    QTest::newRow("terminal of 132") << 132 << 132;
    // Below 40 columns the text is no longer narrowed, so the expected width differs from the
    // terminal's.
    QTest::newRow("terminal of 20 gets 40") << 20 << 40;
}

void TestCommandLine::helpFitsItsColumns() {
    QFETCH(int, columns);
    QFETCH(int, widest);
    QString help;
    if (columns == 0) {
        const Run result = render({QStringLiteral("--help")}, dir_->path());
        QCOMPARE(result.exitCode, 0);
        help = text(result.out);
    } else {
        const TerminalRun result =
            renderOnTerminal({QStringLiteral("--help")}, dir_->path(), columns);
        // Must come before the exit status is compared: without a terminal that is still -1, and
        // the row would fail where it should be skipped.
        if (result.skipped)
            QSKIP("a terminal of the test's own needs root (a private devpts mount)");
        QCOMPARE(result.exitCode, 0);
        help = text(result.shown);
    }
    // The fetched number hides the function of the same name, so the function is called with a
    // leading "::".
    QVERIFY2(::widest(help) <= widest, qPrintable(help));
    // Wrapped, not cut: every option is there with the last words of its help.
    for (const char* words : {"--size", "(632x429)", "--gif-transparent-index", "--version",
                              "название и версию программы", "2 неверные параметры."})
        QVERIFY2(help.simplified().contains(QString::fromUtf8(words)), words);
    // A wide terminal is used: the help of -o then takes fewer lines.
    if (columns > 80)
        QVERIFY(::widest(help) > 80);
}

void TestCommandLine::mistypedOptionNamesTheNearest_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Here the mistyped option has a value behind it, which must not draw a second complaint: the
    // whole of standard error is compared with one line.
    QTest::newRow("a letter left out")
        << QStringList{"--radi", "1,2,3"} << "--radi: нет такого параметра; может быть, --radii?";
    QTest::newRow("two letters swapped")
        << QStringList{"--siez", "9x9"} << "--siez: нет такого параметра; может быть, --size?";
    QTest::newRow("one dash") << QStringList{"-quiet"}
                              << "-quiet: нет такого параметра; может быть, --quiet?";
    // The message repeats the name up to the "=" and leaves the value out.
    QTest::newRow("value after =")
        << QStringList{"--gallery-fromat=png"}
        << "--gallery-fromat: нет такого параметра; может быть, --gallery-format?";
    // A beginning that fits one option is answered with a suggestion; it is not accepted as a
    // short form.
    QTest::newRow("beginning of one name")
        << QStringList{"--transp"} << "--transp: нет такого параметра; может быть, --transparent?";
    QTest::newRow("nothing near")
        << QStringList{"--wibble"}
        << "--wibble: нет такого параметра; список параметров: vyuneta-render --help";
    QTest::newRow("one letter is no guess")
        << QStringList{"-x"}
        << "-x: нет такого параметра; список параметров: vyuneta-render --help";
}

void TestCommandLine::mistypedOptionNamesTheNearest() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // A complete output request is appended, so nothing but the mistyped option stands in the way
    // of a picture. If it were let through, x.png would appear.
    const Run result = render(
        arguments + QStringList{QStringLiteral("-o"), QStringLiteral("x.png")}, dir_->path());
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(text(result.err), QStringLiteral("vyuneta-render: %1\n").arg(message));
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("x.png"))));
}

void TestCommandLine::doubleDashEndsTheOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("refused");
    QTest::newRow("at the end") << QStringList{"--size", "9x9", "-o", "x.png", "--"} << 0 << "";
    QTest::newRow("an option after it")
        << QStringList{"-o", "x.png", "--", "--size", "9x9"} << 2 << "«--size» после «--»";
    QTest::newRow("a name after it")
        << QStringList{"-o", "x.png", "--", "y.png"} << 2 << "«y.png» после «--»";
    // Directly after -o the two dashes are that option's value and end nothing: the picture goes
    // to a file named "--", and --size behind it is still an option. The format is named because
    // such a file name has no extension, which would otherwise bring a note on standard error.
    QTest::newRow("a value that is two dashes")
        << QStringList{"--format", "png", "-o", "--", "--size", "9x9"} << 0 << "";
}

void TestCommandLine::doubleDashEndsTheOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, refused);
    const Run result = render(arguments, dir_->path());
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 0) {
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        // The name of the file is the word behind -o, whatever that word looks like. Rows that
        // expect status 0 must therefore contain -o followed by a name.
        const QString written = arguments[arguments.indexOf(QStringLiteral("-o")) + 1];
        QVERIFY(QFile::exists(dir_->filePath(written)));
    } else {
        QVERIFY2(text(result.err).contains(refused), result.err.constData());
        // The refusal must come before drawing: no picture is left, not even the x.png that was
        // named correctly ahead of the dashes.
        QVERIFY(QDir(dir_->path()).isEmpty());
    }
}

void TestCommandLine::pictureOntoATerminalIsRefused_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // With "-" there is no extension to go by, and this row names no format either.
    QTest::newRow("PNG") << QStringList{"-o", "-"} << 2;
    QTest::newRow("BMP") << QStringList{"-o", "-", "--format", "bmp"} << 2;
    QTest::newRow("PDF") << QStringList{"-o", "-", "--format", "pdf"} << 2;
    QTest::newRow("SVG is text") << QStringList{"-o", "-", "--format", "svg"} << 0;
    QTest::newRow("points are text") << QStringList{"--print-points"} << 0;
}

void TestCommandLine::pictureOntoATerminalIsRefused() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // The small size and the 20 steps keep short what the accepted formats send through the
    // terminal.
    const TerminalRun result = renderOnTerminal(
        QStringList{"--size", "40x30", "--steps", "20"} + arguments, dir_->path(), 80);
    if (result.skipped)
        QSKIP("a terminal of the test's own needs root (a private devpts mount)");
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 2) {
        // Not a byte of the picture may have reached the terminal before the refusal.
        QVERIFY(result.shown.isEmpty());
        QVERIFY2(text(result.err).contains(QStringLiteral("терминал")), result.err.constData());
    } else {
        QVERIFY(!result.shown.isEmpty());
    }
}

void TestCommandLine::modelsFromStandardInput() {
    // A gallery reads the file more than once: standard input is read once and kept.
    const QString gallery = dir_->filePath(QStringLiteral("gallery"));
    const QByteArray models = "\"One\",\"50\",\"50\",\"50\",\"0.5\",\"1\",\"1\",\"100\",\"0\"\r\n"
                              "\"Two\",\"60\",\"20\",\"10\",\"0.2\",\"1\",\"1\",\"100\",\"0\"\r\n";
    const Run list = render({"--models", "-", "--list-models"}, dir_->path(), models);
    QCOMPARE(list.exitCode, 0);
    // The names come in the order of the records, one to a line, with plain line feeds although
    // the records end in CR LF.
    QCOMPARE(list.out, QByteArray("One\nTwo\n"));
    const Run model =
        render({"--models", "-", "--model", "Two", "-o", "two.png"}, dir_->path(), models);
    QCOMPARE(model.exitCode, 0);
    const Run same = render(
        {"--radii", "60,20,10", "--step", "0.2", "--steps", "100", "-o", "same.png"}, dir_->path());
    QCOMPARE(same.exitCode, 0);
    QCOMPARE(readAll(dir_->filePath(QStringLiteral("two.png"))).size() > 0, true);
    // The gallery is given by its full path and is a folder that does not exist yet; the renderer
    // has to make it.
    const Run all =
        render({"--models", "-", "--gallery", gallery, "--size", "40x30"}, dir_->path(), models);
    QCOMPARE(all.exitCode, 0);
    QCOMPARE(QDir(gallery).entryList(QDir::Files).size(), 3); // two pictures and the sheet
}

void TestCommandLine::unknownExtensionIsToldAndGivesABitmap_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QString>("note");
    // The signature is wrapped in QByteArray because a bare literal would enter the row as a
    // QString and not match the column's type.
    QTest::newRow("unknown extension") << QStringList{"-o", "x.xyz"} << "x.xyz" << QByteArray("BM")
                                       << "расширение «.xyz» не знакомо: записан BMP";
    QTest::newRow("no extension") << QStringList{"-o", "picture"} << "picture" << QByteArray("BM")
                                  << "у имени «picture» нет расширения: записан BMP";
    // The extension is recognised in capitals too: the same bitmap as for the unknown ones, but
    // with no note.
    QTest::newRow(".BMP") << QStringList{"-o", "x.BMP"} << "x.BMP" << QByteArray("BM") << "";
    QTest::newRow(".png") << QStringList{"-o", "x.png"} << "x.png" << QByteArray("\x89PNG") << "";
    // A format given by name outweighs the extension and also silences the note, since nothing had
    // to be guessed.
    QTest::newRow("--format names it")
        << QStringList{"--format", "png", "-o", "x.xyz"} << "x.xyz" << QByteArray("\x89PNG") << "";
}

void TestCommandLine::unknownExtensionIsToldAndGivesABitmap() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QByteArray, magic);
    QFETCH(QString, note);
    const Run result = render(QStringList{"--size", "20x10"} + arguments, dir_->path());
    QCOMPARE(result.exitCode, 0);
    QVERIFY(readAll(dir_->filePath(file)).startsWith(magic));
    // Compared as a whole: one line with the note, or nothing at all for a known format.
    QCOMPARE(text(result.err),
             note.isEmpty() ? QString() : QStringLiteral("vyuneta-render: %1\n").arg(note));
}

void TestCommandLine::modelFileReadShortIsTold_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("--list-models")
        << QStringList{"--list-models"} << QByteArray("Simple\nSecond one\n");
    QTest::newRow("--gallery") << QStringList{"--gallery", "gallery", "--size", "40x30"}
                               << QByteArray();
}

void TestCommandLine::modelFileReadShortIsTold() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    // The rows name no model file, so the renderer is left to find this one under its usual name
    // in the working folder.
    writeFile(dir_->filePath(QStringLiteral("Vyunet.dat")), damagedModelFile());
    const Run result = render(arguments, dir_->path());
    // A file cut short is a warning and not a failure: what could be read is used and the status
    // stays 0.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, out);
    // The 3 is the number of the record that breaks off and the 2 in brackets the number of models
    // kept, so both follow from damagedModelFile().
    QCOMPARE(text(result.err),
             QStringLiteral("vyuneta-render: файл моделей «Vyunet.dat» прочитан не до конца: "
                            "запись 3 обрывается или не читается; взяты модели до неё (2)\n"));
    // Two pictures for the two models kept, and the sheet.
    if (arguments.contains(QStringLiteral("--gallery")))
        QCOMPARE(QDir(dir_->filePath(QStringLiteral("gallery"))).entryList(QDir::Files).size(), 3);
}

void TestCommandLine::completionOffersOptionsValuesAndModels_data() {
    QTest::addColumn<QStringList>("words"); // the line so far; the last word is being typed
    QTest::addColumn<QStringList>("offered");
    // The expected words must be listed in sorted order, because the test sorts what the script
    // offered before comparing.
    QTest::newRow("an option") << QStringList{"--sty"} << QStringList{"--style"};
    QTest::newRow("options of a beginning")
        << QStringList{"--gallery"} << QStringList{"--gallery", "--gallery-format"};
    QTest::newRow("styles") << QStringList{"--style", ""}
                            << QStringList{"circles", "lines", "points"};
    QTest::newRow("formats") << QStringList{"--format", "p"} << QStringList{"pdf", "plt", "png"};
    // Bash breaks a line at "=" too, so "--format=j" reaches a completion function as three words.
    QTest::newRow("format after =")
        << QStringList{"--format", "=", "j"} << QStringList{"jpeg", "jpg"};
    QTest::newRow("gallery formats") << QStringList{"--gallery-format", "w"} << QStringList{"wmf"};
    QTest::newRow("stored models, quoted")
        << QStringList{"--model", "S"} << QStringList{"Second\\ one", "Simple"};
    // The default file is there as well, so offering "Other" alone shows that the names come from
    // the file given by --models.
    QTest::newRow("models of the file named")
        << QStringList{"--models", "other.dat", "--model", ""} << QStringList{"Other"};
    QTest::newRow("files") << QStringList{"-o", "Vy"} << QStringList{"Vyunet.dat"};
    QTest::newRow("nothing for a number") << QStringList{"--pen", ""} << QStringList{};
    // Nothing was offered after these, although each takes one of a few words.
    QTest::newRow("paper sizes offered nothing")
        << QStringList{"--paper", ""} << QStringList{"A3", "A4", "Letter"};
    QTest::newRow("orientations") << QStringList{"--orientation", ""}
                                  << QStringList{"auto", "landscape", "portrait"};
    QTest::newRow("what fits") << QStringList{"--fit", "c"} << QStringList{"canvas"};
}

void TestCommandLine::completionOffersOptionsValuesAndModels() {
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    const QString script = QStringLiteral(VYUNETA_COMPLETION);
    QVERIFY2(QFile::exists(script), qPrintable(script));
    writeFile(dir_->filePath(QStringLiteral("Vyunet.dat")), damagedModelFile());
    writeFile(dir_->filePath(QStringLiteral("other.dat")),
              "\"Other\",\"50\",\"50\",\"50\",\"0.5\",\"1\",\"1\",\"100\",\"0\"\r\n");
    // As bash calls a completion function: the words of the line and the one being typed.
    QStringList quoted{QStringLiteral(VYUNETA_RENDER)};
    // Single quotes keep an empty word as a word, which stands for a cursor after a space. A row's
    // words must not contain a single quote themselves.
    for (const QString& word : words)
        quoted.append(QStringLiteral("'%1'").arg(word));
    // Word 0 is the program, so the index of the last word equals the number of words in the row:
    // for --model and S it is 2. The script's function leaves its offers in COMPREPLY, printed one
    // to a line.
    const QString line = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; "
                                        "_vyuneta_render; printf '%s\\n' \"${COMPREPLY[@]}\"")
                             .arg(script, quoted.join(u' '))
                             .arg(words.size());
    const Run result = run(QStringLiteral("bash"), {QStringLiteral("-c"), line}, dir_->path());
    QCOMPARE(result.exitCode, 0);
    // With no offers printf still prints one empty line, which is dropped here so that the result
    // is an empty list.
    QStringList got = text(result.out).split(u'\n', Qt::SkipEmptyParts);
    got.sort();
    QCOMPARE(got, offered);
    // A mistake in the script would show up on standard error and not in the status, which is that
    // of the final printf.
    QVERIFY2(result.err.isEmpty(), result.err.constData());
}

void TestCommandLine::messagesStartedInUpperOrLowerCaseAtRandom_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2;
    QTest::newRow("a value missing") << QStringList{"--size"} << 2;
    QTest::newRow("a value given to a switch") << QStringList{"--quiet=yes"} << 2;
    QTest::newRow("an argument that is no option") << QStringList{"picture.png"} << 2;
    QTest::newRow("nothing to do") << QStringList{"--size", "9x9"} << 2;
    // The command line is right and the work itself fails, hence status 1 and not 2.
    QTest::newRow("a folder that is not there")
        << QStringList{"--size", "9x9", "-o", "missing/x.png"} << 1;
}

// "vyuneta-render: " and then a lower-case word, no full stop at the end, as GNU tools write;
// a sentence of the window's boxes is told the same way.
void TestCommandLine::messagesStartedInUpperOrLowerCaseAtRandom() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // Both translations must keep the style, so a row runs once in Russian and once in English,
    // with the same status expected.
    for (const char* language : {"LANG=ru_RU.UTF-8", "LANG=C"}) {
        const Run result = run(QStringLiteral(VYUNETA_RENDER), arguments, dir_->path(), {},
                               inLocale({QString::fromLatin1(language)}));
        QCOMPARE(result.exitCode, exitCode);
        const QString shown = text(result.err);
        QVERIFY2(shown.startsWith(QStringLiteral("vyuneta-render: ")), qPrintable(shown));
        // "vyuneta-render: " is 16 characters long, so index 16 is where the message proper
        // begins.
        const QChar first = shown.at(16);
        // Asks for "not upper case" and not for "lower case", because a message may begin with an
        // option such as --bogus, whose dash is neither.
        QVERIFY2(!first.isUpper(), qPrintable(shown));
        // trimmed() takes off the line end first, or the last character would be the line feed and
        // a full stop would go unnoticed.
        QVERIFY2(!shown.trimmed().endsWith(u'.'), qPrintable(shown));
    }
}

void TestCommandLine::rendererSpokeRussianUnderEveryLocale_data() {
    QTest::addColumn<QStringList>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said"); // on standard output for --help, else on standard error
    QTest::addColumn<bool>("russian");
    const QStringList help{"--help"};
    const QString english = QStringLiteral("Usage: vyuneta-render [options] [-o FILE]\n");
    const QString russian = QStringLiteral("Использование: vyuneta-render [параметры] [-o ФАЙЛ]\n");
    QTest::newRow("no locale") << QStringList{} << help << english << false;
    QTest::newRow("C") << QStringList{"LANG=C"} << help << english << false;
    QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << help << english << false;
    QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << help << english << false;
    QTest::newRow("en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << help << english << false;
    // A language without a translation falls back to English, not to Russian.
    QTest::newRow("de_DE.UTF-8, no German")
        << QStringList{"LANG=de_DE.UTF-8"} << help << english << false;
    QTest::newRow("ru_RU.UTF-8") << QStringList{"LANG=ru_RU.UTF-8"} << help << russian << true;
    QTest::newRow("ru_UA.UTF-8") << QStringList{"LANG=ru_UA.UTF-8"} << help << russian << true;
    // LC_ALL outranks LANG, so the output is English although LANG asks for Russian; in the next
    // row LC_MESSAGES outranks LANG the other way round.
    QTest::newRow("LC_ALL=C over ru_RU")
        << QStringList{"LANG=ru_RU.UTF-8", "LC_ALL=C"} << help << english << false;
    QTest::newRow("LC_MESSAGES=ru_RU over C")
        << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << help << russian << true;
    const QStringList bogus{"--bogus"};
    // The beginning is the same in both languages; the last column alone tells this row from the
    // Russian one.
    QTest::newRow("an unknown option, English")
        << QStringList{"LANG=en_US.UTF-8"} << bogus << "vyuneta-render: --bogus: " << false;
    QTest::newRow("an unknown option, Russian")
        << QStringList{"LANG=ru_RU.UTF-8"} << bogus << "vyuneta-render: --bogus: " << true;
    const QStringList size{"--size", "0x5"};
    QTest::newRow("a bad size, English")
        << QStringList{"LANG=C"} << size << "vyuneta-render: --size" << false;
    QTest::newRow("a bad size, Russian")
        << QStringList{"LANG=ru_RU.UTF-8"} << size << "vyuneta-render: --size" << true;
}

void TestCommandLine::rendererSpokeRussianUnderEveryLocale() {
    QFETCH(QStringList, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QFETCH(bool, russian);
    const Run result =
        run(QStringLiteral(VYUNETA_RENDER), arguments, dir_->path(), {}, inLocale(locale));
    // The help rows are told from the mistakes by their arguments. That decides both the expected
    // status, 0 or 2, and the stream to read.
    const bool help = arguments == QStringList{"--help"};
    QCOMPARE(result.exitCode, help ? 0 : 2);
    const QString shown = text(help ? result.out : result.err);
    QVERIFY2(shown.startsWith(said), qPrintable(shown));
    // One language throughout: English has no Russian word left in it.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    // Works in both directions: Russian output must hold a Cyrillic letter, and a single one left
    // in English output fails the row.
    QVERIFY2(shown.contains(cyrillic) == russian, qPrintable(shown));
    // Standard output is a pipe here, so the help is wrapped at 80 columns in either language.
    if (help)
        QVERIFY2(widest(shown) <= 80, qPrintable(shown));
}

void TestCommandLine::manualPagesSayWhatTheProgramsDo_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("says");
    const QString pages = QStringLiteral(VYUNETA_MAN_PAGES);
    // These are searched for in the troff source, not in the formatted page, so headings appear
    // with their .SH request.
    const QStringList both{".SH ФАЙЛЫ", "Vyunet.dat", ".SH КОДЫ ВЫХОДА", ".SH СМОТРИТЕ ТАКЖЕ"};
    // Both programs read the same switches of the environment.
    const QStringList environment{".SH ОКРУЖЕНИЕ", "VYUNETA_SIMD=off", "SOURCE_DATE_EPOCH"};
    QTest::newRow("vyuneta(1), Russian") << pages + "/ru/vyuneta.1"
                                         << both + environment +
                                                QStringList{"«Нарисовать»",
                                                            "SVG",
                                                            "PDF",
                                                            "HPGL",
                                                            "\\-\\-version",
                                                            "\\-\\-help",
                                                            "Vyunet.dat.bak",
                                                            "Vyunet\\-unsaved",
                                                            ".SH ИМЯ\nvyuneta \\- "};
    QTest::newRow("vyuneta-render(1), Russian")
        << pages + "/ru/vyuneta-render.1"
        << both + environment +
               QStringList{"\\-\\-models", "\\-\\-version", "128 + N",
                           ".SH ИМЯ\nvyuneta\\-render \\- ", "рисует вьюнет без окна"};
    const QStringList english{".SH FILES",        "Vyunet.dat",      ".SH EXIT STATUS",
                              ".SH SEE ALSO",     ".SH ENVIRONMENT", "VYUNETA_SIMD=off",
                              "SOURCE_DATE_EPOCH"};
    QTest::newRow("vyuneta-render(1), English")
        << pages + "/en/vyuneta-render.1"
        << english + QStringList{".SH NAME\nvyuneta\\-render \\- ", "epitrochoid", "128 + N",
                                 "\\-\\-models"};
    QTest::newRow("vyuneta(1), English")
        << pages + "/en/vyuneta.1"
        << english + QStringList{".SH NAME\nvyuneta \\- ", "epitrochoid", "HPGL",
                                 "Vyunet\\-unsaved", "\\-\\-help"};
}

void TestCommandLine::manualPagesSayWhatTheProgramsDo() {
    QFETCH(QString, page);
    QFETCH(QStringList, says);
    const QByteArray bytes = readAll(page);
    const QString troff = text(bytes);
    // A page that is missing or unreadable comes back empty and is reported here by its path,
    // before the search for words could blame the first phrase.
    QVERIFY2(!troff.isEmpty(), qPrintable(page));
    for (const QString& words : says)
        QVERIFY2(troff.contains(words), qPrintable(words));
    // The window's draw button by its caption, not the drawing-style frame's.
    QVERIFY(!troff.contains(QStringLiteral("Кнопка «Рисовать»")));
    // An English page reads as it is in a C locale, whose terminal shows ASCII only.
    if (page.contains(QStringLiteral("/en/"))) {
        // The cast is needed where char is signed: bytes from 0x80 up would be negative there and
        // the comparison would miss them. On failure up to 60 bytes from the first such byte are
        // shown, to help find the spot.
        const auto at = std::find_if(bytes.begin(), bytes.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        QVERIFY2(at == bytes.end(), bytes.mid(at - bytes.begin(), 60).constData());
    }
}

void TestCommandLine::manualPagesFormatWithoutWarnings_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("locale");
    const QString pages = QStringLiteral(VYUNETA_MAN_PAGES);
    for (const char* name : {"vyuneta.1", "vyuneta-render.1"}) {
        // newRow() keeps its own copy of the name, so the temporary string may go at the end of
        // the statement.
        QTest::newRow(qPrintable(QStringLiteral("%1, English, C").arg(name)))
            << pages + "/en/" + name << "C";
        QTest::newRow(qPrintable(QStringLiteral("%1, Russian, C.UTF-8").arg(name)))
            << pages + "/ru/" + name << "C.UTF-8";
    }
}

// The Russian pages in the C locale once came out blank with dozens of troff warnings.
void TestCommandLine::manualPagesFormatWithoutWarnings() {
    QFETCH(QString, page);
    QFETCH(QString, locale);
    const QString man = QStringLiteral("/usr/bin/man");
    if (!QFileInfo(man).isExecutable())
        QSKIP("man is not installed (Debian package man-db)");
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks the other locale variables, so the rest of the session's environment can
    // stay as it is.
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // A fixed width keeps the line breaks, and with them warnings about lines that do not fit,
    // independent of the terminal the tests are started from.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // An empty value counts as unset for man, so its output into a pipe is plain text even if the
    // session asks to keep bold and underline.
    environment.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    p.setProcessEnvironment(environment);
    // The option -l has man take the argument as a file and not look for an installed page;
    // --warnings makes the formatter report its complaints on standard error.
    p.start(man, {QStringLiteral("--warnings"), QStringLiteral("-l"), page});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray err = p.readAllStandardError();
    // A single warning fails the page, and its text becomes the failure message.
    QVERIFY2(err.isEmpty(), err.constData());
    const QByteArray out = p.readAllStandardOutput();
    // Guards against a page that formats without complaint but comes out blank or nearly so.
    QVERIFY(out.size() > 2000);
    // In the C locale the formatted page must be pure ASCII too, since the formatter could add
    // other characters, such as typographic dashes or quotes, to a source that has none.
    if (locale == u"C") {
        const auto at = std::find_if(out.begin(), out.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        QVERIFY2(at == out.end(), out.mid(at - out.begin(), 60).constData());
    }
}

// The class with Q_OBJECT is defined in this source file, so the code generated for it has to be
// included below, after the class.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
