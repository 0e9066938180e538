// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelTable.h"

#include <QTest>

using namespace vyuneta;

namespace {

// Checks that a model table moves models between rows while the spare text stays with its row. The
// helpers build rows with fixed settings and read names and spares back separately, so a test can
// see the two part ways. Tables are filled with appendRecord, which takes the spare along as a
// file's record does, then changed with remove, insertModel and appendModel. The last test fills
// the table to its limit, where further additions must be refused.
ModelRow model(const QString& name, const QString& spare = {}) {
    return ModelRow{name, "1", "2", "3", "0.5", "1", "1", "200", spare};
}

// Reads the rows that hold a model, so its length follows modelCount.
QStringList names(const ModelTable& table) {
    QStringList result;
    for (const ModelRow& row : table.models())
        result << row.modelName;
    return result;
}

// Reads by row number, past the last model too, because a row emptied by a removal still has its
// spare.
QStringList spares(const ModelTable& table, int rows) {
    QStringList result;
    for (int i = 0; i < rows; ++i)
        result << table.row(i).spare;
    return result;
}

// Rows 0 to 2 hold a, b and c with the spare values sa, sb and sc.
ModelTable threeRecords() {
    ModelTable table;
    // appendRecord is used because it stores the given spare, while appendModel leaves the row's
    // own in place.
    for (const char* name : {"a", "b", "c"})
        table.appendRecord(model(QString::fromLatin1(name), QStringLiteral("s") + name));
    return table;
}

} // namespace

class TestModelTable : public QObject {
    Q_OBJECT
private slots:
    void removeMovesModelsButEveryRowKeepsItsSpare_data();
    void removeMovesModelsButEveryRowKeepsItsSpare();
    void insertUndoesRemoveRowForRow_data();
    void insertUndoesRemoveRowForRow();
    void appendModelKeepsTheRowsSpare();
    void fullTableRefusesAndChangesNothing();
};

void TestModelTable::removeMovesModelsButEveryRowKeepsItsSpare_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("first of three") << 0 << QStringList{"b", "c"};
    QTest::newRow("middle") << 1 << QStringList{"a", "c"};
    QTest::newRow("last moves nothing") << 2 << QStringList{"a", "b"};
}

void TestModelTable::removeMovesModelsButEveryRowKeepsItsSpare() {
    QFETCH(int, index);
    QFETCH(QStringList, names);
    ModelTable table = threeRecords();
    // Removing row 0 moves b and c up to rows 0 and 1. The spares remain sa, sb, sc, the last now
    // in a row without a model.
    table.remove(index);
    QCOMPARE(table.modelCount(), 2);
    // The fetched column hides the helper of the same name, hence the leading colons.
    QCOMPARE(::names(table), names);
    QCOMPARE(spares(table, 3), (QStringList{"sa", "sb", "sc"}));
    // The settings have to move along with the name, not stay behind or be cleared.
    QCOMPARE(table.row(0).cycleCount, QStringLiteral("200"));
}

void TestModelTable::insertUndoesRemoveRowForRow_data() {
    // The same three positions serve here. The names column is filled too but not fetched.
    removeMovesModelsButEveryRowKeepsItsSpare_data();
}

// An undone delete: the model back in its row, every row as before, spares included, so the
// file at close is the one the delete never happened to.
void TestModelTable::insertUndoesRemoveRowForRow() {
    QFETCH(int, index);
    const ModelTable before = threeRecords();
    ModelTable table = before;
    // Copied before the removal, since the row holds another model, or none, afterwards.
    const ModelRow deleted = table.row(index);
    table.remove(index);
    QVERIFY(table.insertModel(index, deleted));
    QCOMPARE(table.models(), before.models());
    // Four rows are compared for three models, so a spare pushed down into row 3 would show.
    QCOMPARE(spares(table, 4), spares(before, 4));
}

void TestModelTable::appendModelKeepsTheRowsSpare() {
    ModelTable table = threeRecords();
    table.remove(0);
    // Row 2 held c and keeps sc; the new model takes its place with that spare.
    QVERIFY(table.appendModel(model(QStringLiteral("new"), QStringLiteral("ignored"))));
    QCOMPARE(::names(table), (QStringList{"b", "c", "new"}));
    QCOMPARE(table.row(2).spare, QStringLiteral("sc"));
    QVERIFY(table.appendModel(model(QStringLiteral("fourth"))));
    QCOMPARE(table.row(3).spare, QString()); // never filled from a file
}

void TestModelTable::fullTableRefusesAndChangesNothing() {
    ModelTable table;
    // Fills rows 0 to 200, each model named after its row, so a shifted or overwritten row can be
    // told by its name.
    for (int i = 0; i < ModelTable::rowCount; ++i)
        QVERIFY(table.appendRecord(model(QString::number(i))));
    QVERIFY(table.isFull());
    QVERIFY(!table.appendModel(model(QStringLiteral("one too many"))));
    QVERIFY(!table.appendRecord(model(QStringLiteral("one too many"))));
    QVERIFY(!table.insertModel(0, model(QStringLiteral("one too many"))));
    // The limit is written out as 201, so a changed rowCount fails here.
    QCOMPARE(table.modelCount(), 201);
    QCOMPARE(table.row(200).modelName, QStringLiteral("200"));
    // Removal must still work on a full table: model 1 moves into row 0 and 200 models remain.
    table.remove(0);
    QCOMPARE(table.modelCount(), 200);
    QCOMPARE(table.row(0).modelName, QStringLiteral("1"));
}

// The table is plain data, so no application object is created.
QTEST_APPLESS_MAIN(TestModelTable)
#include "tst_modeltable.moc"
