// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelRow.h"
#include "models/ModelSettings.h"

#include <QTest>

using namespace vyuneta;

// Converts curve settings to stored model rows and back, and checks that nothing is lost or added
// on the way. One test turns settings into a row with modelOf, compares it with a row written out
// by hand, and applies it with applyModel to settings that differ elsewhere. The other feeds
// single texts to rollingRadiusFromText, where a leading minus stands for a circle rolling inside.
// The metatype declarations let both structs travel through the test tables as column values.
Q_DECLARE_METATYPE(vyuneta::CurveSettings)
Q_DECLARE_METATYPE(vyuneta::ModelRow)

namespace {

// The radii are numbers while step, scale and step count are texts, because those four are stored
// exactly as typed. The rolling direction keeps its default, which the expected rows show as a B
// without a minus.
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

// Works on its own copy, so it can wrap a call to curve directly.
CurveSettings inside(CurveSettings s) {
    s.rolling = Rolling::Inside;
    return s;
}

} // namespace

class TestModelSettings : public QObject {
    Q_OBJECT
private slots:
    void savedModelAppliesBackToTheSameCurve_data();
    void savedModelAppliesBackToTheSameCurve();
    void storedRollingRadius_data();
    void storedRollingRadius();
};

void TestModelSettings::savedModelAppliesBackToTheSameCurve_data() {
    QTest::addColumn<CurveSettings>("saved");
    QTest::addColumn<ModelRow>("row");
    // A default-constructed CurveSettings has to give these texts: A = 1, B = 0, C = 0 and 200
    // steps of 0.5.
    QTest::newRow("the window's first values")
        << CurveSettings{} << ModelRow{"m", "1", "0", "0", "0.5", "1", "1", "200", {}};
    QTest::newRow("three different radii")
        << curve(120, 37, 200, "0.5", "1", "1", "200")
        << ModelRow{"m", "120", "37", "200", "0.5", "1", "1", "200", {}};
    QTest::newRow("radii at the ends of their ranges")
        << curve(500, 0, 500, "1", "3", "2", "10")
        << ModelRow{"m", "500", "0", "500", "1", "3", "2", "10", {}};
    // The blanks, the exponent and the trailing x must come through untouched. Tidying them while
    // saving would change what the user typed.
    QTest::newRow("texts kept as typed, blanks and exponents too")
        << curve(1, 500, 0, " -2.5e-1", "3 ", "0", "10.5x")
        << ModelRow{"m", "1", "500", "0", " -2.5e-1", "3 ", "0", "10.5x", {}};
    QTest::newRow("inside curve, B written negative")
        << inside(curve(96, 36, 30, "0.5", "1", "1", "1000"))
        << ModelRow{"m", "96", "-36", "30", "0.5", "1", "1", "1000", {}};
    // The integer 0 has no sign, so the minus has to be written as text, or the inside direction
    // would be lost on reading.
    QTest::newRow("inside curve of B = 0, written -0")
        << inside(curve(40, 0, 25, "0.5", "1", "1", "1000"))
        << ModelRow{"m", "40", "-0", "25", "0.5", "1", "1", "1000", {}};
    QTest::newRow("inside curve, B > A")
        << inside(curve(7, 500, 3, "2.1", "1", "1", "1000"))
        << ModelRow{"m", "7", "-500", "3", "2.1", "1", "1", "1000", {}};
}

void TestModelSettings::storedRollingRadius_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("inside");
    // What older versions wrote, and hand edits they read leniently: all outside, as before.
    QTest::newRow("a whole number") << "36" << 36 << false;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("blanks and a plus sign") << " +12 " << 12 << false;
    // Numbers past the end are held at 500 rather than refused.
    QTest::newRow("beyond the range") << "9000" << 500 << false;
    QTest::newRow("no number") << "x" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("a lone minus sign is no number") << "-" << 0 << false;
    // 2.5 lies midway between 2 and 3 and goes to the even 2. Rounding halves up would give 3.
    QTest::newRow("a fraction rounds half to even") << "2.5" << 2 << false;
    // A negative B: the inside curve, the radius read as the outside one's.
    QTest::newRow("negative") << "-36" << 36 << true;
    QTest::newRow("minus zero") << "-0" << 0 << true;
    QTest::newRow("negative beyond the range") << "-9000" << 500 << true;
    // The comma counts as a decimal point and the blank after the minus is skipped: -2.5 gives
    // radius 2, rolling inside.
    QTest::newRow("negative with blanks and a comma") << " - 2,5" << 2 << true;
    // The direction comes from the sign in the text, not from the rounded number: 0.4 rounds to 0,
    // yet the circle still rolls inside.
    QTest::newRow("negative fraction rounding to zero") << "-0.4" << 0 << true;
}

void TestModelSettings::storedRollingRadius() {
    QFETCH(QString, text);
    QFETCH(int, radius);
    QFETCH(bool, inside);
    const RollingRadius b = rollingRadiusFromText(text);
    QCOMPARE(b.radius, radius);
    QCOMPARE(b.rolling == Rolling::Inside, inside);
}

// The save button's row holds the radii and the four texts in their own fields, and choosing
// that row sets exactly those again, whatever else the window shows at the time.
void TestModelSettings::savedModelAppliesBackToTheSameCurve() {
    QFETCH(CurveSettings, saved);
    QFETCH(ModelRow, row);
    // Style and colour are set to show that they do not enter the row: it must still equal the
    // expected one, which has no field for them.
    saved.drawStyle = DrawStyle::Circles;
    saved.curveColour = Colour::fromRgb(200, 30, 90);
    const ModelRow model = modelOf(QStringLiteral("m"), saved);
    QCOMPARE(model, row);

    // The window's state before the model is chosen, with settings that a row does not hold
    // changed to recognisable values.
    CurveSettings shown;
    shown.drawStyle = DrawStyle::Points;
    shown.curveColour = Colour::fromRgb(1, 2, 3);
    shown.variationMode = ColourMode::Variations;
    shown.colourBars = {3, 7, 11};
    shown.timed = true;
    shown.timedSeconds = QStringLiteral("9");
    shown.circleRadius = QStringLiteral("4");
    // A model says which way its circle rolls, whatever the window showed.
    shown.rolling = saved.rolling == Rolling::Inside ? Rolling::Outside : Rolling::Inside;
    // A copy is changed, so that shown stays as the starting point for the expected result.
    CurveSettings applied = shown;
    applyModel(model, applied);

    // Built from the old state plus the eight settings a model carries. Comparing whole structs
    // also catches a setting that applyModel changes without having it in the row.
    CurveSettings expected = shown;
    expected.fixedRadius = saved.fixedRadius;
    expected.rollingRadius = saved.rollingRadius;
    expected.rolling = saved.rolling;
    expected.penDistance = saved.penDistance;
    expected.paramStep = saved.paramStep;
    expected.scaleNumerator = saved.scaleNumerator;
    expected.scaleDenominator = saved.scaleDenominator;
    expected.stepCount = saved.stepCount;
    QVERIFY(applied == expected);
}

// The conversions need no windows, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestModelSettings)
#include "tst_modelsettings.moc"
