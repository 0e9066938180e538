// SPDX-License-Identifier: GPL-3.0-or-later
// The real save chooser, headless: the file the user picks is the file written, whatever bytes
// its name holds.

#include "files/FileName.h"
#include "platform/QtDialogs.h"
#include "support/ByteNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

using namespace vyuneta;

class TestSaveChooser : public QObject {
    Q_OBJECT
private slots:
    void pickedFileIsTheFileOfItsBytes_data();
    void pickedFileIsTheFileOfItsBytes();
};

void TestSaveChooser::pickedFileIsTheFileOfItsBytes_data() {
    QTest::addColumn<QByteArray>("name"); // of the file in the folder, as bytes
    QTest::newRow("UTF-8") << QStringLiteral("вьюнета.png").toUtf8();
    QTest::newRow("a byte that is not UTF-8") << QByteArray("\xfe.png");
    QTest::newRow("Windows-1251") << QByteArray("\xe2\xfc\xfe\xed\xe5\xf2\xe0.bmp");
}

void TestSaveChooser::pickedFileIsTheFileOfItsBytes() {
    QFETCH(QByteArray, name);
    const test::ByteNamedFolder dir;
    const QByteArray folder = dir.bytes();
    const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // The user picks the file as Qt lists it.
    const QString listed = QFile::decodeName(name);
    bool picked = false;
    int ticks = 0;
    QTimer pick;
    pick.setInterval(20);
    connect(&pick, &QTimer::timeout, this, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* chooser = qobject_cast<QFileDialog*>(widget); chooser && chooser->isVisible())
                dialog = chooser;
        if (!dialog)
            return;
        // A chooser that does not take the name is closed: the test fails rather than waits.
        if (++ticks > 250) {
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        // The chooser may open where it was last used: the user goes to the folder, waits a
        // moment for its listing, and picks the file; again, should the chooser not have
        // taken it yet.
        if (ticks == 1)
            dialog->setDirectory(dir.path());
        if (ticks % 10 != 0)
            return;
        auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!typed)
            return;
        picked = true;
        typed->setText(listed);
        QTest::keyClick(typed, Qt::Key_Return);
    });
    pick.start();
    QtDialogs dialogs;
    const QString chosen = dialogs.chooseSaveFile({});
    QVERIFY(picked);
    QCOMPARE(fileNameBytes(chosen), folder + '/' + name);
}

QTEST_MAIN(TestSaveChooser)
#include "tst_savechooser.moc"
