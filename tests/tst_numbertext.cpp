// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/NumberText.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <limits>
#include <string>

using namespace vyuneta;

// Checks how numberFromText() turns typed text into a double. The rows of numberFromText_data()
// pair a text with its number, and numberFromText() runs once for each row. The rule they pin down
// is that blanks are dropped, the longest leading number is read, and text with no number at its
// start gives 0. The last test repeats a few readings with Russian set as the locale, because the
// decimal point must stay a dot there.
class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void numberFromText_data();
    void numberFromText();
    void decimalPointIsADotInARussianLocale();
};

void TestNumberText::numberFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("plain fraction") << "0.5" << 0.5;
    QTest::newRow("blanks anywhere are ignored") << " 1 2 3" << 123.0;
    QTest::newRow("tabs and line feeds are ignored") << "\t1\n2\t.\n5" << 12.5;
    QTest::newRow("minus sign") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("blank between sign and digits") << "- 5" << -5.0;
    QTest::newRow("second sign is not a number") << "+-5" << 0.0;
    QTest::newRow("no digit before the point") << ".5" << 0.5;
    QTest::newRow("negative, no digit before the point") << "-.5" << -0.5;
    QTest::newRow("no digit after the point") << "5." << 5.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("empty text") << "" << 0.0;
    QTest::newRow("blanks only") << "  \t " << 0.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("infinity is not a number word") << "inf" << 0.0;
    QTest::newRow("nan is not a number word") << "nan" << 0.0;
    // Reading ends at the x, after the leading 0; a hexadecimal reading would give 16.
    QTest::newRow("no hexadecimal") << "0x10" << 0.0;
    QTest::newRow("reading stops at the first letter") << "12abc" << 12.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("capital exponent") << "1E3" << 1000.0;
    QTest::newRow("blanks inside the exponent") << "1 e 3" << 1000.0;
    QTest::newRow("exponent marker without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+" << 1.0;
    QTest::newRow("negative exponent with fraction") << "2.5e-1" << 0.25;
    QTest::newRow("exponent without mantissa") << "e5" << 0.0;
    // The exponent takes whole digits, so "1e3" is read and ".5" is left over.
    QTest::newRow("fraction in the exponent stops reading") << "1e3.5" << 1000.0;
    QTest::newRow("comma is not a decimal point") << "0,5" << 0.0;
    QTest::newRow("second point stops reading") << "1.2.3" << 1.2;
    QTest::newRow("overflow gives plus infinity") << "9e999" << inf;
    QTest::newRow("negative overflow gives minus infinity") << "-9e999" << -inf;
    QTest::newRow("underflow gives zero") << "1e-999" << 0.0;
}

void TestNumberText::numberFromText() {
    QFETCH(QString, text);
    QFETCH(double, number);
    // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 that margin
    // shrinks to nothing.
    QCOMPARE(vyuneta::numberFromText(text), number);
}

void TestNumberText::decimalPointIsADotInARussianLocale() {
    // A Russian user's locale has "," as its decimal point; a box holding "0.5" must still read
    // as one half, and "0,5" as 0.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    const QLocale previousQt;
    // A null result means the locale is not installed, and the C locale then stays as it was.
    const bool haveCLocale = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!haveCLocale)
        qInfo("ru_RU.UTF-8 is not installed; only Qt's default locale is Russian");

    const double half = vyuneta::numberFromText("0.5");
    const double comma = vyuneta::numberFromText("0,5");
    // The blank is dropped first, giving 1234.5e-1, which is 123.45.
    const double scaled = vyuneta::numberFromText("1 234.5e-1");

    // Both locales go back before the comparisons, because a failing QCOMPARE returns at once and
    // would leave the later code in a Russian locale.
    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previousQt);
    QCOMPARE(half, 0.5);
    QCOMPARE(comma, 0.0);
    QCOMPARE(scaled, 123.45);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
