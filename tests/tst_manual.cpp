// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtInstalledManual.h"
#include "ui/ManualText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vyuneta;

// Checks how the program shows its installed manual: QtInstalledManual searches a list of folders
// for a packed page and yields its roff text or nothing, and manualHtml turns roff into HTML. The
// conversion is tested on short inline samples and the search on temporary folders; one test joins
// them on a real page. Qt Test runs a method once for each row that its _data partner adds.
class TestManual : public QObject {
    Q_OBJECT
private slots:
    void roffBecomesHtml_data();
    void roffBecomesHtml();
    void installedPageIsFoundAndUnpacked();
    void noPageOrABrokenOneIsNone_data();
    void noPageOrABrokenOneIsNone();
};

void TestManual::roffBecomesHtml_data() {
    QTest::addColumn<QString>("roff");
    QTest::addColumn<QString>("html");
    QTest::newRow("title and heading")
        << ".TH VYUNETA 1 \"\" \"Вьюнета 0.1\"\n.SH ИМЯ\nvyuneta \\- рисует"
        << "<h1>vyuneta(1)</h1>\n<h2>ИМЯ</h2>\n<p>vyuneta - рисует</p>\n";
    QTest::newRow("paragraphs join their lines") << "one\ntwo\n.PP\nthree"
                                                 << "<p>one two</p>\n<p>three</p>\n";
    // .BR alternates bold and roman over its arguments, so the quoted ", " comes out plain between
    // two bold words with no space added. \fP goes back to the font before \fB, here roman.
    QTest::newRow("bold, italic and alternating fonts")
        << ".B vyuneta\n.BR \\-h \", \" \\-\\-help\nword \\fIitalic\\fR \\fBbold\\fP"
        << "<p><b>vyuneta</b> <b>-h</b>, <b>--help</b> word <i>italic</i> <b>bold</b></p>\n";
    // .TQ adds a second term to the same list, so one dl holds both pairs and is closed only when
    // .SH arrives.
    QTest::newRow("tagged paragraphs with a second tag")
        << ".TP\n.I Vyunet.dat\nthe models\n.TQ\n.IR a.bak \", \" b.bak\nkept\n.SH X"
        << "<dl>\n<dt><i>Vyunet.dat</i></dt>\n<dd>the models</dd>\n"
           "<dt><i>a.bak</i>, <i>b.bak</i></dt>\n<dd>kept</dd>\n</dl>\n<h2>X</h2>\n";
    // The comment and the .ad request must leave no trace in the text.
    QTest::newRow("special characters and markup are text")
        << "a \\(em b <c> & d\n.\\\" a comment\n.ad l"
        << "<p>a — b &lt;c&gt; &amp; d</p>\n";
}

void TestManual::roffBecomesHtml() {
    QFETCH(QString, roff);
    QFETCH(QString, html);
    QCOMPARE(manualHtml(roff), html);
}

void TestManual::installedPageIsFoundAndUnpacked() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("man/man1")));
    QVERIFY(QFile::copy(QStringLiteral(VYUNETA_MAN_PAGE_GZ),
                        dir.filePath(QStringLiteral("man/man1/vyuneta.1.gz"))));
    // No Russian folder here: the page without a language.
    QtInstalledManual manual({dir.filePath(QStringLiteral("man/ru")), dir.filePath("man")});
    const std::optional<QString> page = manual.page();
    // Stops the test here if nothing was found, since the next lines dereference the page.
    QVERIFY(page);
    QVERIFY(page->startsWith(QStringLiteral(".TH VYUNETA 1")));
    QVERIFY(manualHtml(*page).contains(QStringLiteral("<h2>")));
}

void TestManual::noPageOrABrokenOneIsNone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("none installed") << QByteArray();
    QTest::newRow("not gzip") << QByteArray(".TH VYUNETA 1\n");
    QTest::newRow("cut short") << QByteArray::fromHex("1f8b0800000000000003");
}

void TestManual::noPageOrABrokenOneIsNone() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("man1")));
    // Empty bytes mean that no file is written, so the search meets a man1 folder with no page in
    // it. Otherwise the file is closed at the end of this block, which puts its bytes on disk
    // before the manual is looked for.
    if (!bytes.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral("man1/vyuneta.1.gz")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QtInstalledManual manual({dir.path()});
    QVERIFY(!manual.page());
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
