// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelRow.h"
#include "ui/ModelPreviews.h"

#include <QComboBox>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace vyuneta;

namespace {

// Draws preview pictures from models' text settings and compares their pixels, then checks how
// those pictures reach the entries of a combo box. The rows are built here from a name, three
// radii and optional step texts, with the scale fixed at 1/1 and the spare field empty. The
// drawing tests call drawModelPreview directly and measure the result with drawnBox. The entry
// tests hang ModelPreviews or ModelListDelegate on a real list, and pictures drawn in the
// background arrive through the event loop, so those checks wait for allDrawn first.
ModelRow model(const QString& name, const QString& a, const QString& b, const QString& c,
               const QString& step = QStringLiteral("0.5"),
               const QString& steps = QStringLiteral("200")) {
    return ModelRow{name, a, b, c, step, QStringLiteral("1"), QStringLiteral("1"), steps, {}};
}

// The pixels that are not the white ground, and the box around them.
QRect drawnBox(const QImage& picture, int* count = nullptr) {
    // Starts as a null rectangle, which takes no part in a union. The first coloured pixel
    // therefore becomes the whole box, and an all-white picture gives back a null box with a count
    // of 0.
    QRect box;
    int n = 0;
    // The comparison masks the top byte away, so alpha has no say in what counts as drawn.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) != 0xffffff) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
    // The count is optional: a caller that wants just the box passes no pointer.
    if (count)
        *count = n;
    return box;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestModelPreviews : public QObject {
    Q_OBJECT
private slots:
    void pictureShowsTheWholeCurveInItsSquare_data();
    void pictureShowsTheWholeCurveInItsSquare();
    void pictureIsTheSameWhateverWasDrawnBefore();
    void keyIsTheSettingsThatDrawThePicture();
    void entriesGetTheirPicturesOncePerSettings();
    void entriesKeepTheListsWidth();
};

void TestModelPreviews::pictureShowsTheWholeCurveInItsSquare_data() {
    QTest::addColumn<ModelRow>("model");
    // The lowest number of non-white pixels that passes, so that a blank or nearly blank picture
    // fails.
    QTest::addColumn<int>("least");
    QTest::newRow("small rose") << model("a", "50", "50", "50") << 40;
    // An outside curve reaches at most A + B + C from its centre, here 500 + 500 + 500 = 1500,
    // which the picture has to shrink into its square.
    QTest::newRow("largest radii") << model("b", "500", "500", "500") << 40;
    QTest::newRow("a milliard steps, drawn in part")
        << model("c", "120", "7", "33", "0.01", "1000000000") << 40;
    // With B and C at 0 the pen never leaves one place, so a single pixel is enough.
    QTest::newRow("only the fixed circle: a dot") << model("d", "1", "0", "0") << 1;
    QTest::newRow("rolling inside") << model("e", "300", "-120", "90") << 40;
    // A negative B rolls inside: the centre stays 100 - 40 = 60 away and the pen 500 further, so
    // the curve reaches 560, far outside its fixed circle of 100.
    QTest::newRow("rolling inside, pen far out") << model("f", "100", "-40", "500") << 40;
}

void TestModelPreviews::pictureShowsTheWholeCurveInItsSquare() {
    QFETCH(ModelRow, model);
    QFETCH(int, least);
    const QImage picture = drawModelPreview(model);
    QCOMPARE(picture.size(), QSize(previewSide, previewSide));
    int drawn = 0;
    const QRect box = drawnBox(picture, &drawn);
    // Tested before the box, so that an empty picture fails with its pixel count as the message.
    QVERIFY2(drawn >= least, qPrintable(QString::number(drawn)));
    // Nothing cut at the edges: the curve lies inside the square's margin.
    QVERIFY2(QRect(1, 1, previewSide - 2, previewSide - 2).contains(box),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())));
}

void TestModelPreviews::pictureIsTheSameWhateverWasDrawnBefore() {
    // The two models differ by one unit of C, close enough for leftovers of one drawing to pass
    // unnoticed in the other if they were reused.
    const ModelRow a = model("a", "100", "30", "80"), b = model("b", "100", "30", "79");
    const QImage first = drawModelPreview(a);
    // A curve of nearly every same segment, and a larger picture, in between.
    drawModelPreview(b);
    drawModelPreview(a, 96);
    QCOMPARE(drawModelPreview(a), first);
    QImage elsewhere;
    // A new thread starts with fresh thread-local state, unlike this one, which has drawn three
    // times. The join comes before the comparison, so the image is complete when it is read.
    std::thread([&] { elsewhere = drawModelPreview(a); }).join();
    QCOMPARE(elsewhere, first);
}

void TestModelPreviews::keyIsTheSettingsThatDrawThePicture() {
    const ModelRow a = model("Ромашка", "50", "50", "50");
    // The name, the scale numerator and the spare field change here, and the key must stay the
    // same, or equal curves would be drawn again.
    ModelRow renamed = a;
    renamed.modelName = QStringLiteral("Ромашка 2");
    renamed.scaleNumerator = QStringLiteral("3");
    renamed.spare = QStringLiteral("x");
    QCOMPARE(previewKey(renamed), previewKey(a));
    for (QString ModelRow::*field : {&ModelRow::radiusA, &ModelRow::radiusB, &ModelRow::distanceC,
                                     &ModelRow::step, &ModelRow::cycleCount}) {
        // A fresh copy in each pass keeps the change to one field: "50" becomes "501" for A, and
        // "0.5" becomes "0.51" for the step.
        ModelRow other = a;
        other.*field += QStringLiteral("1");
        QVERIFY(previewKey(other) != previewKey(a));
    }
}

void TestModelPreviews::entriesGetTheirPicturesOncePerSettings() {
    // Rows 0 and 2 have different names but the same settings, so they must end up with equal
    // pictures.
    QList<ModelRow> table{model("Ромашка", "50", "50", "50"), model("Звезда", "100", "30", "80"),
                          model("Ромашка 2", "50", "50", "50")};
    QComboBox list;
    for (const ModelRow& row : table)
        list.addItem(row.modelName);
    // Counts how often a row is asked for through the callback, not how many pictures are painted.
    int drawn = 0;
    ModelPreviews previews(&list, [&](int i) {
        ++drawn;
        return table.at(i);
    });
    // The wait below succeeds on a signal emitted while it runs, so the spy has to be connected
    // before control returns to the event loop.
    QSignalSpy done(&previews, &ModelPreviews::allDrawn);
    QVERIFY(done.wait(5000));
    for (int i = 0; i < list.count(); ++i)
        QVERIFY2(!list.itemData(i, ModelPreviews::role).value<QImage>().isNull(),
                 qPrintable(list.itemText(i)));
    const QImage first = list.itemData(0, ModelPreviews::role).value<QImage>();
    QCOMPARE(list.itemData(2, ModelPreviews::role).value<QImage>(), first);
    QVERIFY(list.itemData(1, ModelPreviews::role).value<QImage>() != first);
    // The box shows names only.
    QVERIFY(list.itemIcon(0).isNull());
    // A model of settings drawn before gets its picture at once, without drawing.
    table.append(model("Ещё одна", "100", "30", "80"));
    // The row goes into the table before the entry goes into the list, because adding the entry
    // can make the previews ask for that index at once.
    list.addItem(table.last().modelName);
    QVERIFY(!previews.drawing());
    QCOMPARE(list.itemData(3, ModelPreviews::role).value<QImage>(),
             list.itemData(1, ModelPreviews::role).value<QImage>());
    // New settings are drawn beside the event loop.
    table.append(model("Новая", "200", "3", "90"));
    list.addItem(table.last().modelName);
    // Checked before the event loop runs again: the work has begun but the new entry has no
    // picture yet.
    QVERIFY(previews.drawing());
    QVERIFY(list.itemData(4, ModelPreviews::role).value<QImage>().isNull());
    QVERIFY(done.wait(5000));
    QVERIFY(!list.itemData(4, ModelPreviews::role).value<QImage>().isNull());
    QVERIFY(drawn > 0);
}

void TestModelPreviews::entriesKeepTheListsWidth() {
    // The list's box as the window has it: 81 pixels wide at 96 dpi.
    QComboBox list;
    list.setFixedWidth(81);
    for (const char* name : {"Простой", "Ромашка 2", "Ёлка № 3"})
        list.addItem(QString::fromUtf8(name));
    QStyleOptionViewItem option;
    option.initFrom(list.view());
    // Measured with the list's own delegate, before it is replaced, as the width that the names
    // alone need.
    const int widest = list.view()->sizeHintForColumn(0);
    list.setItemDelegate(new ModelListDelegate(list.itemDelegate(), &list));
    // The larger of the two widths is expected, not their sum: a picture beside the name would
    // widen the list.
    QCOMPARE(list.view()->sizeHintForColumn(0), std::max(widest, previewSide + 4));
    QVERIFY(previewSide + 4 <= list.width());
    QVERIFY(list.view()->sizeHintForRow(0) >= previewSide);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestModelPreviews)
#include "tst_modelpreviews.moc"
