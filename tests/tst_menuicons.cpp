// SPDX-License-Identifier: GPL-3.0-or-later
// The icons the build draws for the menus and the window: the curve on a transparent ground at
// every size, so that a dark or a light panel shows through around it.

#include <QFile>
#include <QImage>
#include <QTest>

class TestMenuIcons : public QObject {
    Q_OBJECT

private slots:
    void iconsAreNotOpaqueSquares_data();
    void iconsAreNotOpaqueSquares();
    void scalableIconPaintsNoBackground();
};

void TestMenuIcons::iconsAreNotOpaqueSquares_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 128})
        QTest::newRow(qPrintable(QStringLiteral("menu %1").arg(size)))
            << QStringLiteral(VYUNETA_ICON_FOLDER "/icon-%1.png").arg(size) << size;
    QTest::newRow("window and menu 64") << QStringLiteral(VYUNETA_WINDOW_ICON) << 64;
}

void TestMenuIcons::iconsAreNotOpaqueSquares() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    // The corners lie outside the curve; the curve itself stays opaque.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    int opaque = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(icon.pixel(x, y)) == 255;
    QVERIFY2(opaque > size, qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque)));
}

void TestMenuIcons::scalableIconPaintsNoBackground() {
    QFile file(QStringLiteral(VYUNETA_ICON_FOLDER "/icon.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QVERIFY(svg.contains("<path"));
    QVERIFY2(!svg.contains("<rect"), svg.left(600).constData());
}

QTEST_MAIN(TestMenuIcons)
#include "tst_menuicons.moc"
