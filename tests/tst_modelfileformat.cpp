// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelFileFormat.h"
#include "models/ModelTable.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTest>

using namespace vyuneta;
using test::fixture;

namespace {

// An ASCII record of nine quoted fields named after its number, line end included.
QByteArray record(int number, const QByteArray& lineEnd = "\r\n") {
    // Only the first and ninth fields depend on the number. The other seven are the same in each
    // record, so reading() can check the cycle count of 200 in whatever rows come back.
    const QByteArray n = QByteArray::number(number);
    return "\"m" + n + "\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"s" + n + "\"" + lineEnd;
}

// Numbers start at 0, so records(3) ends with m2 and records(201) with m200.
QByteArray records(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += record(i);
    return bytes;
}

QStringList names(const ModelRecords& read) {
    QStringList result;
    for (const ModelRow& row : read.rows)
        result << row.modelName;
    return result;
}

} // namespace

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the enums known as
// metatypes. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(vyuneta::RecordsEnd)
Q_DECLARE_METATYPE(vyuneta::TextProblem)

class TestModelFileFormat : public QObject {
    Q_OBJECT
private slots:
    void defaultRecordIs55Bytes();
    void filesWrittenHereRoundTripByteForByte_data();
    void filesWrittenHereRoundTripByteForByte();
    void threeRecordsKeepTheirTexts();
    void reading_data();
    void reading();
    void emptyTableWritesAnEmptyFile();
    void writerRefusesTextOutsideTheCodePage();
    void textCheck_data();
    void textCheck();
};

void TestModelFileFormat::defaultRecordIs55Bytes() {
    const ModelRow simple{
        QStringLiteral("Простой"), "50", "50", "50", "0.5", "1", "1", "1000", "0.005"};
    const auto bytes = writeModelRecords({simple});
    // QVERIFY leaves the function on failure, so the optional is not dereferenced below when the
    // writer has returned nothing.
    QVERIFY(bytes);
    // Each Cyrillic letter takes one byte: the field texts make 7 + 2 + 2 + 2 + 3 + 1 + 1 + 4 + 5
    // = 27, nine pairs of quotes add 18, eight commas 8 and the CR LF 2, which gives 55.
    QCOMPARE(bytes->size(), 55);
    QCOMPARE(*bytes, fixture("default.dat"));
}

void TestModelFileFormat::filesWrittenHereRoundTripByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::newRow("default file") << fixture("default.dat") << 1;
    QTest::newRow("three records: Cyrillic, commas in quotes, empty fields, spare values")
        << fixture("three-records.dat") << 3;
    // A table filled exactly to the limit must still end as Complete. One record more is the
    // TooManyRecords case in reading_data().
    QTest::newRow("a full table of 201 records") << records(201) << 201;
}

void TestModelFileFormat::filesWrittenHereRoundTripByteForByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    const ModelRecords read = readModelRecords(bytes, ModelTable::rowCount);
    QCOMPARE(read.end, RecordsEnd::Complete);
    QCOMPARE(read.rows.size(), count);
    // Equality with the input bytes can be asked only of files already in the writer's own form,
    // with quoted fields and CR LF ends. Looser forms that the reader also accepts, such as LF
    // ends or unquoted fields, are tested in reading() without writing them back.
    QCOMPARE(writeModelRecords(read.rows), std::optional<QByteArray>(bytes));
}

void TestModelFileFormat::threeRecordsKeepTheirTexts() {
    const ModelRecords read = readModelRecords(fixture("three-records.dat"), 201);
    QCOMPARE(read.rows.size(), 3);
    // The step comes back as "0,5", with its decimal comma: fields are kept as text and not turned
    // into numbers. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    QCOMPARE(read.rows[0], (ModelRow{QStringLiteral("Кардиоида"), "50", "50", "50", "0,5", "1", "1",
                                     "1000", "0.005"}));
    // The comma is inside the quotes, so it belongs to the name and does not start a new field.
    QCOMPARE(read.rows[1].modelName, QStringLiteral("Астра, вторая"));
    QCOMPARE(read.rows[1].spare, QString());
    QCOMPARE(read.rows[2], (ModelRow{QStringLiteral("Ёлка № 3"), "", "7", "33", "", "2", "3", "",
                                     QStringLiteral("запас")}));
}

void TestModelFileFormat::reading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<RecordsEnd>("end");
    const QStringList three{"m0", "m1", "m2"};
    const QByteArray noLineEnd = records(2) + record(2, "");
    QTest::newRow("last record without a line end") << noLineEnd << three << RecordsEnd::Complete;
    QTest::newRow("LF-only line ends")
        << record(0, "\n") + record(1, "\n") + record(2, "\n") << three << RecordsEnd::Complete;
    QTest::newRow("CR-only line ends")
        << record(0, "\r") + record(1, "\r") + record(2, "\r") << three << RecordsEnd::Complete;
    QByteArray twoLines = record(1);
    // The fourth field's comma becomes a CR LF, so the line end itself separates "3" from "0.5". A
    // record is complete after nine fields, not at the end of a line.
    twoLines.replace("\"3\",", "\"3\"\r\n");
    QTest::newRow("a record over two lines")
        << record(0) + twoLines + record(2) << three << RecordsEnd::Complete;
    // A line holding only spaces counts as blank too, and blank lines neither end the reading nor
    // produce empty rows.
    QTest::newRow("blank lines between and after records")
        << record(0) + "\r\n\r\n" + record(1) + "\n  \n" + record(2) + "\r\n"
        << three << RecordsEnd::Complete;
    QTest::newRow("spaces before fields are skipped")
        << QByteArray("  \"m0\", \"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",   \"s\"\r\n")
        << QStringList{"m0"} << RecordsEnd::Complete;
    // The second record stops right after its eighth comma. That comma opens a ninth field, which
    // is empty, so the record is still whole.
    QTest::newRow("unquoted fields run to the next separator")
        << QByteArray("m0,1,2,3,0.5,1,1,200,s\r\nm1,1,2,3,0.5,1,1,200,\r\n")
        << QStringList{"m0", "m1"} << RecordsEnd::Complete;
    // The name list is left empty because reading() returns before comparing names when the end is
    // TooManyRecords.
    QTest::newRow("202 records load the first 201")
        << records(202) << QStringList() << RecordsEnd::TooManyRecords;
    QByteArray cut = records(3);
    // The nine bytes are the CR LF, the four of "s2" with its quotes, the comma, the closing quote
    // and one 0, so the data stops at an open quote followed by 20.
    cut.chop(9); // inside the quotes of the last record's cycle count
    QTest::newRow("file cut inside a quoted field")
        << cut << QStringList{"m0", "m1"} << RecordsEnd::BrokenRecord;
    QTest::newRow("file cut after a comma")
        << records(2) + "\"m2\",\"1\"," << QStringList{"m0", "m1"} << RecordsEnd::BrokenRecord;
    // There is no comma after the eighth field, so no ninth field begins and the record is broken,
    // unlike the unquoted record above that ends in a comma.
    QTest::newRow("record of eight fields at the end")
        << records(1) + "\"m1\",\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\"\r\n"
        << QStringList{"m0"} << RecordsEnd::BrokenRecord;
    // A sound record follows the broken one, yet only m0 is expected: reading stops at the first
    // broken record and does not pick up again behind it.
    QTest::newRow("text after a closing quote")
        << records(1) + "\"m1\"x,\"1\",\"2\",\"3\",\"0.5\",\"1\",\"1\",\"200\",\"s\"\r\n" +
               record(2)
        << QStringList{"m0"} << RecordsEnd::BrokenRecord;
    QTest::newRow("quote inside an unquoted field")
        << records(1) + "m\"1,1,2,3,0.5,1,1,200,s\r\n"
        << QStringList{"m0"} << RecordsEnd::BrokenRecord;
    // Input without a single record has its own result, so a caller can tell it from a file that
    // was read to its end.
    QTest::newRow("empty file") << QByteArray() << QStringList() << RecordsEnd::NoRecords;
    QTest::newRow("only blank lines")
        << QByteArray("\r\n \r\n") << QStringList() << RecordsEnd::NoRecords;
}

void TestModelFileFormat::reading() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(RecordsEnd, end);
    const ModelRecords read = readModelRecords(bytes, ModelTable::rowCount);
    QCOMPARE(read.end, end);
    // For this end the row count and the last name, m200, show that the first 201 records were
    // kept and the 202nd, m201, was dropped.
    if (end == RecordsEnd::TooManyRecords) {
        QCOMPARE(read.rows.size(), 201);
        QCOMPARE(read.rows.last().modelName, QStringLiteral("m200"));
        return;
    }
    // QFETCH has declared a local variable called names, which hides the helper function, hence
    // the leading colons.
    QCOMPARE(::names(read), names);
    // The cycle count is the eighth field, so a field lost or split earlier in a record would
    // shift another value into its place.
    for (const ModelRow& row : read.rows)
        QCOMPARE(row.cycleCount, QStringLiteral("200"));
}

void TestModelFileFormat::emptyTableWritesAnEmptyFile() {
    // An empty table is a success with zero bytes. The optional holds an empty array, which
    // differs from the nullopt that stands for a refusal.
    QCOMPARE(writeModelRecords({}), std::optional<QByteArray>(QByteArray()));
}

void TestModelFileFormat::writerRefusesTextOutsideTheCodePage() {
    ModelRow row;
    // The other fields stay empty, so the refusal comes from the step alone: the writer checks
    // more than the model name, and one unsuitable field means no bytes at all.
    row.step = QStringLiteral("中");
    QCOMPARE(writeModelRecords({row}), std::nullopt);
}

void TestModelFileFormat::textCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextProblem>("problem");
    QTest::addColumn<QString>("character");
    QTest::newRow("Cyrillic, comma, spaces, euro and numero")
        << QStringLiteral(" Ёлка, № 3 € ") << TextProblem::None << QString();
    QTest::newRow("empty") << QString() << TextProblem::None << QString();
    // Written between quotes, this text would look like a closing quote with text after it, which
    // the reader reports as a broken record.
    QTest::newRow("double quote") << QStringLiteral("a\"b") << TextProblem::DoubleQuote << "\"";
    QTest::newRow("line feed") << QStringLiteral("a\nb") << TextProblem::LineEnd << "\n";
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << TextProblem::LineEnd << "\r";
    // The check passes over the accepted Cyrillic letters and the space and hands back the
    // offending character itself.
    QTest::newRow("Chinese") << QStringLiteral("дом 中") << TextProblem::NotInCodePage
                             << QStringLiteral("中");
    // This character takes two UTF-16 code units, and both must come back together. Returning one
    // unit would give half a surrogate pair.
    QTest::newRow("character outside the basic plane")
        << QStringLiteral("a😀") << TextProblem::NotInCodePage << QStringLiteral("😀");
}

void TestModelFileFormat::textCheck() {
    QFETCH(QString, text);
    QFETCH(TextProblem, problem);
    QFETCH(QString, character);
    const TextCheck check = checkModelText(text);
    QCOMPARE(check.problem, problem);
    QCOMPARE(check.character, character);
}

// The macro supplies a main() that creates no application object. The moc file is included below
// it because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestModelFileFormat)
#include "tst_modelfileformat.moc"
