// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PictureSettings.h"

#include <QTest>

using namespace vyuneta;

// Holds the text form of PictureSettings to fixed strings in both directions: pictureSettingsText
// must give the exact text, and pictureSettingsFromText must give back equal settings or name the
// field it refuses. The rows build on one another, so a change to every or inside also changes the
// texts expected of typed, insideOfZero and sheet. The declaration lets QTest keep settings in a
// data column.
Q_DECLARE_METATYPE(vyuneta::PictureSettings)

class TestPictureSettings : public QObject {
    Q_OBJECT
private slots:
    void storedTextKeepsItsBytes_data();
    void storedTextKeepsItsBytes();
    void unreadableTextIsRefused_data();
    void unreadableTextIsRefused();
};

void TestPictureSettings::storedTextKeepsItsBytes_data() {
    QTest::addColumn<PictureSettings>("settings");
    QTest::addColumn<QString>("text");

    QTest::newRow("the window's first values")
        << PictureSettings{}
        << "radii=1,0,0 step=0.5 scale-numerator=1 scale-denominator=1 steps=200 style=lines "
           "circle-radius=1 pen=1 colour=000000 background=ffffff colours=one variations=1,1,1";

    PictureSettings every;
    every.curve.fixedRadius = 500;
    every.curve.rollingRadius = 0;
    every.curve.penDistance = 37;
    // These strings need not be usable numbers: a leading blank, a zero denominator and a decimal
    // comma must come back as they were. Blanks part the fields and = parts name from value, so
    // blank, = and % are written as %20, %3D and %25, while the comma stays.
    every.curve.paramStep = QStringLiteral(" -2.5e-1");
    every.curve.scaleNumerator = QStringLiteral("3");
    every.curve.scaleDenominator = QStringLiteral("0");
    every.curve.circleRadius = QStringLiteral("4,5");
    every.curve.stepCount = QStringLiteral("10.5 x=%");
    every.curve.drawStyle = DrawStyle::Circles;
    every.curve.curveColour = Colour::fromRgb(0xff, 0x80, 0x01);
    every.curve.variationMode = ColourMode::Variations;
    every.curve.colourBars = {1, 50, 100};
    every.penWidth = 9;
    every.background = Colour::fromRgb(0, 0x10, 0xfe);
    // The text has transparent=yes when this is set and no such field otherwise, as typed shows
    // below.
    every.transparentBackground = true;
    QTest::newRow("every field away from its first value, blanks and signs encoded")
        << every
        << "radii=500,0,37 step=%20-2.5e-1 scale-numerator=3 scale-denominator=0 "
           "steps=10.5%20x%3D%25 style=circles circle-radius=4,5 pen=9 colour=ff8001 "
           "background=0010fe colours=variations variations=1,50,100 transparent=yes";

    PictureSettings typed = every;
    // The bytes of the UTF-8 form are coded one by one: ш is D1 88, а is D0 B0, г is D0 B3, and
    // the tab is 09.
    typed.curve.paramStep = QStringLiteral("шаг\t1");
    typed.curve.drawStyle = DrawStyle::Points;
    typed.transparentBackground = false;
    QTest::newRow("letters beyond ASCII and a tab as UTF-8 percent codes")
        << typed
        << "radii=500,0,37 step=%D1%88%D0%B0%D0%B3%091 scale-numerator=3 scale-denominator=0 "
           "steps=10.5%20x%3D%25 style=points circle-radius=4,5 pen=9 colour=ff8001 "
           "background=0010fe colours=variations variations=1,50,100";

    PictureSettings inside;
    inside.curve.fixedRadius = 96;
    inside.curve.rollingRadius = 36;
    inside.curve.penDistance = 30;
    // The radius stays positive in the settings. The text carries the side as the sign of B, so 36
    // is written as -36.
    inside.curve.rolling = Rolling::Inside;
    QTest::newRow("the inside curve, B negative")
        << inside
        << "radii=96,-36,30 step=0.5 scale-numerator=1 scale-denominator=1 steps=200 style=lines "
           "circle-radius=1 pen=1 colour=000000 background=ffffff colours=one variations=1,1,1";
    PictureSettings insideOfZero = inside;
    // An integer zero has no sign, so reading B as a number alone would lose Rolling::Inside. The
    // minus itself has to be noticed.
    insideOfZero.curve.rollingRadius = 0;
    QTest::newRow("the inside curve of B = 0, B minus zero")
        << insideOfZero
        << "radii=96,-0,30 step=0.5 scale-numerator=1 scale-denominator=1 steps=200 style=lines "
           "circle-radius=1 pen=1 colour=000000 background=ffffff colours=one variations=1,1,1";

    // A sheet: each earlier curve with its own fields, the background once, with the last.
    PictureSettings sheet = inside;
    sheet.curve.curveColour = Colour::fromRgb(0, 0, 0xc0);
    sheet.background = Colour::fromRgb(0xff, 0xff, 0xf0);
    // The 4 is the pen width of this curve and comes out as pen=4. The 9 in every.penWidth lies
    // outside every.curve and is not taken along.
    sheet.earlierCurves.push_back({every.curve, 4});
    sheet.earlierCurves.push_back({CurveSettings{}, 1});
    QTest::newRow("a sheet of three curves, earlier ones first, each ended by then")
        << sheet
        << "radii=500,0,37 step=%20-2.5e-1 scale-numerator=3 scale-denominator=0 "
           "steps=10.5%20x%3D%25 style=circles circle-radius=4,5 pen=4 colour=ff8001 "
           "colours=variations variations=1,50,100 then "
           "radii=1,0,0 step=0.5 scale-numerator=1 scale-denominator=1 steps=200 style=lines "
           "circle-radius=1 pen=1 colour=000000 colours=one variations=1,1,1 then "
           "radii=96,-36,30 step=0.5 scale-numerator=1 scale-denominator=1 steps=200 style=lines "
           "circle-radius=1 pen=1 colour=0000c0 background=fffff0 colours=one variations=1,1,1";
}

void TestPictureSettings::unreadableTextIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("B beyond its range inside") << "radii=96,-501,30"
                                               << "radii=96,-501,30";
    // One minus may stand before B, where it means the inside curve. A second one, or one before
    // A, makes the field unreadable.
    QTest::newRow("two minus signs") << "radii=96,--3,30"
                                     << "radii=96,--3,30";
    QTest::newRow("A negative") << "radii=-96,3,30"
                                << "radii=-96,3,30";
    // A good field before the bad one does not save the text, and the failure names the part at
    // fault, not the whole text.
    QTest::newRow("a field without a value") << "step=1 other"
                                             << "other";
}

void TestPictureSettings::unreadableTextIsRefused() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    const Outcome<PictureSettings> read = pictureSettingsFromText(text);
    QVERIFY(!read);
    QCOMPARE(read.failure().subject, field);
}

// PNG files written by earlier versions carry this text, and --from draws them again: the text of
// given settings stays byte for byte what it was, and reads back to the same settings.
void TestPictureSettings::storedTextKeepsItsBytes() {
    QFETCH(PictureSettings, settings);
    QFETCH(QString, text);
    // The writer is held to the fixed text first. A writer and a reader changed together would
    // still agree with each other, but no longer with files already written.
    QCOMPARE(pictureSettingsText(settings), text);
    const Outcome<PictureSettings> read = pictureSettingsFromText(text);
    QVERIFY2(read, qPrintable(read.failure().subject));
    QVERIFY(*read == settings);
}

QTEST_GUILESS_MAIN(TestPictureSettings)
#include "tst_picturesettings.moc"
