// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelRow.h"
#include "models/ModelSettings.h"

#include <QTest>

using namespace vyuneta;

// Both structs are used as column types in the data table, so QVariant must be able to hold them.
Q_DECLARE_METATYPE(vyuneta::CurveSettings)
Q_DECLARE_METATYPE(vyuneta::ModelRow)

namespace {

// Sets just the seven values that a model row stores. Draw style, colours and timing keep their
// defaults until the test changes them.
CurveSettings curve(int a, int b, int c, const QString& step, const QString& numerator,
                    const QString& denominator, const QString& steps) {
    CurveSettings s;
    s.fixedRadius = a;
    s.rollingRadius = b;
    s.penDistance = c;
    s.paramStep = step;
    s.scaleNumerator = numerator;
    s.scaleDenominator = denominator;
    s.stepCount = steps;
    return s;
}

} // namespace

// Each data row goes through both directions: modelOf() turns settings into a row, which is
// compared with the expected one, and applyModel() then puts that row into settings that differ
// elsewhere.
class TestModelSettings : public QObject {
    Q_OBJECT
private slots:
    void savedModelAppliesBackToTheSameCurve_data();
    void savedModelAppliesBackToTheSameCurve();
};

void TestModelSettings::savedModelAppliesBackToTheSameCurve_data() {
    QTest::addColumn<CurveSettings>("saved");
    QTest::addColumn<ModelRow>("row");
    // Default settings must give radii 1, 0 and 0 and the texts 0.5, 1, 1 and 200. A change to
    // those defaults has to be made here too.
    QTest::newRow("the window's first values")
        << CurveSettings{} << ModelRow{"m", "1", "0", "0", "0.5", "1", "1", "200", {}};
    // With 120, 37 and 200 any two swapped radii show up, which equal values would hide.
    QTest::newRow("three different radii")
        << curve(120, 37, 200, "0.5", "1", "1", "200")
        << ModelRow{"m", "120", "37", "200", "0.5", "1", "1", "200", {}};
    QTest::newRow("radii at the ends of their ranges")
        << curve(500, 0, 500, "1", "3", "2", "10")
        << ModelRow{"m", "500", "0", "500", "1", "3", "2", "10", {}};
    // Blanks, a zero denominator and even "10.5x" pass through unchanged, so neither direction may
    // trim, parse or reject the texts.
    QTest::newRow("texts kept as typed, blanks and exponents too")
        << curve(1, 500, 0, " -2.5e-1", "3 ", "0", "10.5x")
        << ModelRow{"m", "1", "500", "0", " -2.5e-1", "3 ", "0", "10.5x", {}};
}

// The save button's row holds the radii and the four texts in their own fields, and choosing
// that row sets exactly those again, whatever else the window shows at the time.
void TestModelSettings::savedModelAppliesBackToTheSameCurve() {
    QFETCH(CurveSettings, saved);
    QFETCH(ModelRow, row);
    // The expected row has no place for style or colour, so these values must leave no trace in
    // the model.
    saved.drawStyle = DrawStyle::Circles;
    saved.curveColour = Colour::fromRgb(200, 30, 90);
    const ModelRow model = modelOf(QStringLiteral("m"), saved);
    QCOMPARE(model, row);

    CurveSettings shown;
    shown.drawStyle = DrawStyle::Points;
    shown.curveColour = Colour::fromRgb(1, 2, 3);
    shown.variationMode = ColourMode::Variations;
    shown.colourBars = {3, 7, 11};
    shown.timed = true;
    shown.timedSeconds = QStringLiteral("9");
    shown.circleRadius = QStringLiteral("4");
    // Applying works on a copy, so shown stays as the reference from which the expected result is
    // built.
    CurveSettings applied = shown;
    applyModel(model, applied);

    // Starting from shown and replacing seven fields states both halves of the rule: those seven
    // come from the saved curve, and the rest must stay as the window had it.
    CurveSettings expected = shown;
    expected.fixedRadius = saved.fixedRadius;
    expected.rollingRadius = saved.rollingRadius;
    expected.penDistance = saved.penDistance;
    expected.paramStep = saved.paramStep;
    expected.scaleNumerator = saved.scaleNumerator;
    expected.scaleDenominator = saved.scaleDenominator;
    expected.stepCount = saved.stepCount;
    QVERIFY(applied == expected);
}

QTEST_GUILESS_MAIN(TestModelSettings)
#include "tst_modelsettings.moc"
