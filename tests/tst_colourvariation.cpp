// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/ColourVariation.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vyuneta;

namespace {
// The channel a level turns into, read back out of a colour that carries it as red.
int roundedChannel(double level) {
    // Green and blue are held at 0.0, so the red channel shows the rounding of this one level and
    // nothing else.
    return variationColour(level, 0.0, 0.0).red();
}
} // namespace

// Checks the colour code in two stages: a step and a bar position give a level as a double, and
// three levels are rounded and packed into one colour. The rows of the level test fit 255 * |sin(t
// / (256 - bar))|, so a bar at 1 divides by 255 and a bar at 100 by 156.
class TestColourVariation : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one named after it plus _data and runs it once for each row
    // added there; renaming one without the other breaks the pair.
    void channelLevel_data();
    void channelLevel();
    void levelsRoundHalvesToEven_data();
    void levelsRoundHalvesToEven();
    void roundHalfEven_data();
    void roundHalfEven();
    void channelsArePackedRedGreenBlue_data();
    void channelsArePackedRedGreenBlue();
    void equalBarsGiveGrey();
    void levelPeaksAtHalfPiTimesDivisor();
    void undefinedLevelGivesChannelZero();
};

void TestColourVariation::channelLevel_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("bar");
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("channel");
    // 255 * sin(0.5 / 255) falls short of 0.5 by about 3e-7, so the channel is 0 because of the
    // sine and not because of the rule for exact halves.
    QTest::newRow("first initial step, bar at 1: just under a half")
        << 0.5 << 1 << 0.4999996796 << 0;
    QTest::newRow("first initial step, bar at 100") << 0.5 << 100 << 0.8173062930 << 1;
    QTest::newRow("last initial step, bar at 1: dark grey") << 100.5 << 1 << 97.9183757482 << 98;
    QTest::newRow("negative t gives the level of positive t") << -100.5 << 1 << 97.9183757482 << 98;
    QTest::newRow("negative t, bar at 100") << -0.5 << 100 << 0.8173062930 << 1;
    QTest::newRow("t = 0 is black") << 0.0 << 50 << 0.0 << 0;
    // The sine of a double near pi is tiny but not exactly zero, so this row relies on the
    // absolute tolerance in the test.
    QTest::newRow("zero again after pi times 255") << 255 * M_PI << 1 << 0.0 << 0;
    QTest::newRow("bar at 100 peaks at pi/2 times 156") << 156 * M_PI / 2 << 100 << 255.0 << 255;
    // The divisor is 256 - 37 = 219, and 2000 / 219 = 9.132 lies just below 3 pi = 9.425. The sine
    // there is about 0.2882, and 255 times that is 73.49.
    QTest::newRow("falling half of the wave, bar at 37") << 2000.0 << 37 << 73.4937647315 << 73;
}

void TestColourVariation::channelLevel() {
    QFETCH(double, t);
    QFETCH(int, bar);
    QFETCH(double, level);
    QFETCH(int, channel);
    // The namespace is spelled out because inside the class the bare name finds the test slot of
    // the same name.
    const double actual = vyuneta::channelLevel(t, bar);
    // The expected levels are written to ten decimals, so they can be off by 5e-11 and need an
    // absolute margin. On failure all 17 significant digits are shown.
    QVERIFY2(std::fabs(actual - level) < 1e-9, qPrintable(QString::number(actual, 'g', 17)));
    QCOMPARE(roundedChannel(actual), channel);
}

void TestColourVariation::levelsRoundHalvesToEven_data() {
    QTest::addColumn<double>("level");
    QTest::addColumn<int>("channel");
    // The halves in these rows are exact in binary, so they are true ties. 127.5 and 128.5 both go
    // to 128; rounding halves up would give 129 for the second.
    QTest::newRow("127.5 up to even 128") << 127.5 << 128;
    QTest::newRow("128.5 down to even 128") << 128.5 << 128;
    QTest::newRow("0.5 down to 0") << 0.5 << 0;
    QTest::newRow("1.5 up to 2") << 1.5 << 2;
    QTest::newRow("254.5 down to 254") << 254.5 << 254;
    QTest::newRow("just over a half rounds up") << 0.5000001 << 1;
    QTest::newRow("just under a half rounds down") << 0.4999999 << 0;
    QTest::newRow("full level") << 255.0 << 255;
    QTest::newRow("zero level") << 0.0 << 0;
}

void TestColourVariation::levelsRoundHalvesToEven() {
    QFETCH(double, level);
    QFETCH(int, channel);
    // The same rounding for all three channels.
    const Colour c = variationColour(level, level, level);
    QCOMPARE(c.red(), channel);
    QCOMPARE(c.green(), channel);
    QCOMPARE(c.blue(), channel);
}

void TestColourVariation::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("2.5 to 2") << 2.5 << 2.0;
    QTest::newRow("3.5 to 4") << 3.5 << 4.0;
    // For negative ties the even neighbour may lie on either side: -2.5 moves towards zero to -2,
    // and -3.5 away from it to -4.
    QTest::newRow("-2.5 to -2") << -2.5 << -2.0;
    QTest::newRow("-3.5 to -4") << -3.5 << -4.0;
    QTest::newRow("2.4999 to 2") << 2.4999 << 2.0;
    QTest::newRow("2.5001 to 3") << 2.5001 << 3.0;
}

void TestColourVariation::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(vyuneta::roundHalfEven(value), rounded);
}

void TestColourVariation::channelsArePackedRedGreenBlue_data() {
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("red alone") << 255.0 << 0.0 << 0.0 << quint32(255);
    QTest::newRow("green alone") << 0.0 << 255.0 << 0.0 << quint32(255 * 256);
    QTest::newRow("blue alone") << 0.0 << 0.0 << 255.0 << quint32(255 * 65536);
    QTest::newRow("white") << 255.0 << 255.0 << 255.0 << quint32(16777215);
    // The levels become 1, 3 and 4 (3.5 is a tie and goes to the even 4) before packing, which
    // gives 1 + 768 + 262144 = 262913.
    QTest::newRow("mixed, each rounded first")
        << 1.4 << 2.6 << 3.5 << quint32(1 + 256 * 3 + 65536 * 4);
}

void TestColourVariation::channelsArePackedRedGreenBlue() {
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(quint32, colour);
    // The packed number itself is compared, with red in the lowest byte, so a swap of channels
    // can't be hidden by a matching swap in the accessors.
    QCOMPARE(variationColour(red, green, blue).value, colour);
}

void TestColourVariation::equalBarsGiveGrey() {
    for (const int bar : {1, 37, 100}) {
        for (const double t : {0.5, 100.5, 333.25, 1234.0}) {
            const double level = vyuneta::channelLevel(t, bar);
            const Colour c = variationColour(level, level, level);
            QCOMPARE(c.green(), c.red());
            QCOMPARE(c.blue(), c.red());
        }
    }
}

void TestColourVariation::levelPeaksAtHalfPiTimesDivisor() {
    // For a bar at 1 the level first reaches 255 at t = 255 pi / 2, about 400.55, and falls on
    // either side.
    const double peak = 255 * M_PI / 2;
    QVERIFY(std::fabs(peak - 400.55) < 0.01);
    QCOMPARE(roundedChannel(vyuneta::channelLevel(peak, 1)), 255);
    // One step away from the peak the level drops by only about 0.002 and still rounds to 255, so
    // the levels are compared as doubles.
    QVERIFY(vyuneta::channelLevel(peak, 1) > vyuneta::channelLevel(peak - 1, 1));
    QVERIFY(vyuneta::channelLevel(peak, 1) > vyuneta::channelLevel(peak + 1, 1));
    // Twenty steps before the peak the level is 255 * cos(20 / 255), about 254.2, which is low
    // enough for the channel to leave 255.
    QVERIFY(vyuneta::channelLevel(peak - 20, 1) < 254.5);
}

void TestColourVariation::undefinedLevelGivesChannelZero() {
    // A step that overflowed to infinity makes the sine undefined; the colour must still be a
    // valid one rather than the result of converting NaN to an integer.
    const double level = vyuneta::channelLevel(std::numeric_limits<double>::infinity(), 1);
    QVERIFY(std::isnan(level));
    // Red and blue are NaN and must both come out as 0, while the valid green between them keeps
    // its 255.
    QCOMPARE(variationColour(level, 255.0, level).value, quint32(255 * 256));
}

QTEST_APPLESS_MAIN(TestColourVariation)
#include "tst_colourvariation.moc"
