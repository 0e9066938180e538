// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/CurveGeometry.h"

#include <QTest>

#include <cmath>

using namespace vyuneta;

// Makes Rolling usable as a test table column, which addColumn and QFETCH need. The macro belongs
// outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(vyuneta::Rolling)

class TestCurveGeometry : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, except that a slot ending in _data fills the table
    // for its namesake, which then runs once per row.
    void offset_data();
    void offset();
    void startPointIsSumMinusPenDistance();
    void rollingRadiusZeroKeepsThetaAtZero();
    void flooringGoesTowardsMinusInfinity();
    void surfacePoint_data();
    void surfacePoint();
    void plotScale_data();
    void plotScale();
};

// Outside rows follow dx = floor((A + B) cos theta - C cos psi), and the same with sines for dy,
// where theta = B t / A and psi = (A + B) t / A. Inside rows use A - B in place of A + B, also in
// psi. Expected values are whole because both coordinates are floored.
void TestCurveGeometry::offset_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<Rolling>("rolling");
    QTest::newRow("initial values give one point right of the centre, t=0")
        << 1 << 0 << 0 << 0.0 << 1.0 << 0.0 << Rolling::Outside;
    QTest::newRow("initial values give one point right of the centre, t=100.5")
        << 1 << 0 << 0 << 100.5 << 1.0 << 0.0 << Rolling::Outside;
    QTest::newRow("cardioid cusp at the start")
        << 50 << 50 << 50 << 0.0 << 50.0 << 0.0 << Rolling::Outside;
    // theta equals t here, so both coordinates are 20 * 0.7071 = 14.14, floored to 14.
    QTest::newRow("C=0 is a circle of radius A+B, quarter turn")
        << 10 << 10 << 0 << M_PI / 4 << 14.0 << 14.0 << Rolling::Outside;
    QTest::newRow("A=B=C=50 at t=pi")
        << 50 << 50 << 50 << M_PI << -150.0 << 0.0 << Rolling::Outside;
    QTest::newRow("A=B=C=50 at t=pi/2, the cardioid's top")
        << 50 << 50 << 50 << M_PI / 2 << 50.0 << 100.0 << Rolling::Outside;
    // Comes to about (-3.57, -97.59), floored to (-4, -98).
    QTest::newRow("long segments curve at t=0.5")
        << 120 << 37 << 200 << 0.5
        << std::floor(157.0 * std::cos((37.0 * 0.5) / 120.0) -
                      200.0 * std::cos((157.0 / 120.0) * 0.5))
        << std::floor(157.0 * std::sin((37.0 * 0.5) / 120.0) -
                      200.0 * std::sin((157.0 / 120.0) * 0.5))
        << Rolling::Outside;
    // The inside curve: (A - B) cos theta + C cos psi, (A - B) sin theta - C sin psi.
    QTest::newRow("inside: the start point is A - B + C, C added")
        << 96 << 36 << 30 << 0.0 << 90.0 << 0.0 << Rolling::Inside;
    // theta = 0.589 and psi = 0.982, so x = 49.89 + 16.67 = 66.56 and y = 33.33 - 24.94 = 8.39
    // before flooring.
    QTest::newRow("inside: a quarter turn of 96, 36, 30")
        << 96 << 36 << 30 << M_PI / 2 << 66.0 << 8.0 << Rolling::Inside;
    QTest::newRow("inside: 96, 52, 40 at t=10")
        << 96 << 52 << 40 << 10.0 << 23.0 << 6.0 << Rolling::Inside;
    // With A - B = 0 the first term vanishes and psi stays 0 whatever t is, leaving C cos 0 = 20.
    QTest::newRow("inside: B = A stays at the point (C, 0)")
        << 50 << 50 << 20 << 2.3 << 20.0 << 0.0 << Rolling::Inside;
    QTest::newRow("inside: B = 0 is a circle of radius C about (A, 0), y mirrored")
        << 40 << 0 << 25 << 2.0 << 29.0 << -23.0 << Rolling::Inside;
    // The factor -493 also makes psi run backwards; the raw point is about (195.9, 449.5).
    QTest::newRow("inside: B > A, a negative difference")
        << 7 << 500 << 3 << 0.5 << 195.0 << 449.0 << Rolling::Inside;
}

void TestCurveGeometry::offset() {
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(double, t);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(Rolling, rolling);
    const CurveOffset o = curveOffset(a, b, c, t, rolling);
    QCOMPARE(o.dx, dx);
    QCOMPARE(o.dy, dy);
}

// At t = 0 both angles are 0, so the cosines are 1 and the sines 0, and flooring changes nothing.
// Leaving out the last argument must select the outside curve; the sum may be negative, as in 1 +
// 0 - 500 = -499.
void TestCurveGeometry::startPointIsSumMinusPenDistance() {
    for (int a : {1, 7, 500})
        for (int b : {0, 13, 500})
            for (int c : {0, 250, 500}) {
                const CurveOffset o = curveOffset(a, b, c, 0.0);
                QCOMPARE(o.dx, double(a + b - c));
                QCOMPARE(o.dy, 0.0);
            }
}

// With theta fixed at 0, psi equals t. The steps run to 6.66, just past a full turn, so both signs
// of sine and cosine are met.
void TestCurveGeometry::rollingRadiusZeroKeepsThetaAtZero() {
    // A circle of radius C about the point A to the right of the centre.
    for (double t = 0; t < 7; t += 0.37) {
        const CurveOffset o = curveOffset(40, 0, 25, t);
        QCOMPARE(o.dx, std::floor(40.0 - 25.0 * std::cos(t)));
        QCOMPARE(o.dy, std::floor(-25.0 * std::sin(t)));
    }
}

void TestCurveGeometry::flooringGoesTowardsMinusInfinity() {
    // B = 0, C = 1, t = pi/2 + small: raw y = -sin t, just above -1 and so floored to -1; raw
    // x = A - cos t, a little above A, floored to A.
    const CurveOffset o = curveOffset(3, 0, 1, 2.0);
    QCOMPARE(o.dx, std::floor(3.0 - std::cos(2.0))); // 3.416 -> 3
    QCOMPARE(o.dy, -1.0);                            // -0.909 -> -1, not 0
    // Rounding to nearest would also turn -0.909 into -1, but it would give 0 here, so this value
    // tells flooring from rounding as well as from truncation.
    QCOMPARE(curveOffset(3, 0, 1, 3.0).dy, -1.0);    // -0.141 -> -1
}

// Each row expects x = w / 2 + s * dx and y = h / 2 + s * dy.
void TestCurveGeometry::surfacePoint_data() {
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("s");
    QTest::addColumn<float>("w");
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::newRow("centre of the restored window")
        << 0.0 << 0.0 << 1.0 << 632.0f << 429.0f << 316.0f << 214.5f;
    QTest::newRow("odd width puts the centre on a half pixel")
        << 0.0 << 0.0 << 1.0 << 801.0f << 600.0f << 400.5f << 300.0f;
    QTest::newRow("y is added unchanged, screen y downwards")
        << 3.0 << 5.0 << 1.0 << 100.0f << 100.0f << 53.0f << 55.0f;
    // 50 - 2 * 3 = 44 and 50 + 4 * 3 = 62: whole offsets times 3 move in steps of 3 from the
    // centre.
    QTest::newRow("scale 3 puts points on a grid of 3")
        << -2.0 << 4.0 << 3.0 << 100.0f << 100.0f << 44.0f << 62.0f;
    QTest::newRow("negative scale mirrors through the centre")
        << 10.0 << -4.0 << -1.5 << 200.0f << 100.0f << 85.0f << 56.0f;
    // A zero-sized surface puts the centre at 0, so only the narrowing to float is left to
    // compare.
    QTest::newRow("double result rounded to single precision")
        << 1.0 << 0.0 << 1.0 / 3.0 << 0.0f << 0.0f << float(1.0 / 3.0) << 0.0f;
}

void TestCurveGeometry::surfacePoint() {
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, s);
    QFETCH(float, w);
    QFETCH(float, h);
    QFETCH(float, x);
    QFETCH(float, y);
    // The qualifier is required: inside this class the plain name finds the test slot, which hides
    // the namespace function.
    const SurfacePoint p = vyuneta::surfacePoint({dx, dy}, s, w, h);
    QCOMPARE(p.x, x);
    QCOMPARE(p.y, y);
}

void TestCurveGeometry::plotScale_data() {
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("s");
    QTest::newRow("3:2 is 1.5") << 3.0 << 2.0 << 1.5;
    // A scale of 0 would collapse the whole curve onto the centre in surfacePoint.
    QTest::newRow("zero numerator gives 1, not 0") << 0.0 << 5.0 << 1.0;
    QTest::newRow("zero denominator gives 1, no division") << 5.0 << 0.0 << 1.0;
    QTest::newRow("both zero give 1") << 0.0 << 0.0 << 1.0;
    QTest::newRow("negative numerator kept") << -2.0 << 1.0 << -2.0;
    QTest::newRow("negative denominator kept") << 1.0 << -4.0 << -0.25;
}

// The result is n / d, with 1 standing in when either is zero; signs survive, so 1 / -4 gives
// -0.25.
void TestCurveGeometry::plotScale() {
    QFETCH(double, n);
    QFETCH(double, d);
    QFETCH(double, s);
    QCOMPARE(vyuneta::plotScale(n, d), s);
}

// Runs the tests without creating an application object. The .moc include after it is needed
// because a Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestCurveGeometry)
#include "tst_curvegeometry.moc"
