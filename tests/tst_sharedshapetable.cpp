// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SharedShapeTable.h"

#include <QTest>

#include <cstdint>
#include <thread>
#include <vector>

using namespace vyuneta;

namespace {

// Distinct nonzero keys, spread as pixel pairs are: key k of thread `of`.
std::uint64_t keyOf(std::uint64_t k, std::uint64_t of) {
    return ((k + 1) << 8 | of) * 0x2545F4914F6CDD1Dull | 1;
}

// Enters keys from..to - 1 of thread `of` in blocks, as a walker does; the number already there.
std::size_t enterKeys(SharedShapeTable& table, std::uint64_t from, std::uint64_t to,
                      std::uint64_t of) {
    std::size_t found = 0;
    for (std::uint64_t b = from; b < to; b += 1024) {
        std::size_t entered = 0;
        table.enter();
        for (std::uint64_t k = b; k < std::min(b + 1024, to); ++k)
            found += table.drawnBefore(keyOf(k, of), entered) ? 1 : 0;
        table.leave(entered);
    }
    return found;
}

} // namespace

class TestSharedShapeTable : public QObject {
    Q_OBJECT
private slots:
    void shortPlotKeepsTheTableSmall();
    void millionsOfShapesAreAllFoundAgain_data();
    void millionsOfShapesAreAllFoundAgain();
    void numbersSurviveTheGrowth();
};

// A table sized by the steps of the plot committed tens of megabytes for a plot that drew a few
// thousand distinct shapes.
void TestSharedShapeTable::shortPlotKeepsTheTableSmall() {
    SharedShapeTable table;
    table.prepare(1500, false);
    QCOMPARE(enterKeys(table, 0, 1500, 0), std::size_t{0});
    QCOMPARE(enterKeys(table, 0, 1500, 0), std::size_t{1500});
    QCOMPARE(table.slotCount(), SharedShapeTable::minSlots);
    // A long plot before it grew the table: the next plot starts small again.
    enterKeys(table, 0, 100000, 1);
    QVERIFY(table.slotCount() > SharedShapeTable::minSlots);
    table.forget();
    table.prepare(1500, false);
    QCOMPARE(table.slotCount(), SharedShapeTable::minSlots);
    QCOMPARE(enterKeys(table, 0, 1500, 0), std::size_t{0});
}

void TestSharedShapeTable::millionsOfShapesAreAllFoundAgain_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("eight threads growing it together") << 8;
}

// A table of 2^20 slots found room for only part of the five million distinct segments of a
// curve of large radii, so that most of its steps were drawn again.
void TestSharedShapeTable::millionsOfShapesAreAllFoundAgain() {
    QFETCH(int, threads);
    constexpr std::uint64_t total = 3000000;
    const std::uint64_t each = total / static_cast<std::uint64_t>(threads);
    SharedShapeTable table;
    table.prepare(static_cast<std::int64_t>(total), false);
    std::vector<std::size_t> first(static_cast<std::size_t>(threads));
    std::vector<std::size_t> again(static_cast<std::size_t>(threads));
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                const auto of = static_cast<std::uint64_t>(t);
                first[static_cast<std::size_t>(t)] = enterKeys(table, 0, each, of);
            });
    }
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                const auto of = static_cast<std::uint64_t>(t);
                again[static_cast<std::size_t>(t)] = enterKeys(table, 0, each, of);
            });
    }
    // Threads still entering shapes while the table waits to grow may find no room for a few:
    // those are drawn again, which changes no pixel.
    const std::size_t allowedMisses = threads == 1 ? 0 : each / 1000;
    for (int t = 0; t < threads; ++t) {
        QCOMPARE(first[static_cast<std::size_t>(t)], std::size_t{0});
        QVERIFY2(again[static_cast<std::size_t>(t)] + allowedMisses >= each,
                 qPrintable(QString::number(again[static_cast<std::size_t>(t)])));
    }
}

// Varying colours: a shape's highest step number moves with it to the larger table.
void TestSharedShapeTable::numbersSurviveTheGrowth() {
    SharedShapeTable table;
    table.prepare(1000, true);
    constexpr std::uint64_t count = 50000;
    std::size_t entered = 0;
    table.enter();
    for (std::uint64_t k = 0; k < 1000; ++k)
        QVERIFY(!table.drawnLater(keyOf(k, 0), 1000000 + k, entered));
    table.leave(entered);
    for (std::uint64_t b = 1000; b < count; b += 1000) {
        entered = 0;
        table.enter();
        for (std::uint64_t k = b; k < b + 1000; ++k)
            table.drawnLater(keyOf(k, 0), 1, entered);
        table.leave(entered);
    }
    QVERIFY(table.slotCount() > SharedShapeTable::minSlots);
    entered = 0;
    table.enter();
    for (std::uint64_t k = 0; k < 1000; ++k) {
        QVERIFY(table.drawnLater(keyOf(k, 0), 1000000 + k - 1, entered));
        QVERIFY(!table.drawnLater(keyOf(k, 0), 1000000 + k + 1, entered));
    }
    table.leave(entered);
}

QTEST_APPLESS_MAIN(TestSharedShapeTable)
#include "tst_sharedshapetable.moc"
