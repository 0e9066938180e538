// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutDialog.h"

#include "curve/ProgramVersion.h"
#include "ui/ToolCaption.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace vyuneta {

namespace {

// Tahoma where it is installed with Cyrillic letters, else the program's own font; 12 points,
// regular weight.
QFont creditFont() {
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font = QApplication::font();
    if (QFontDatabase::families(QFontDatabase::Cyrillic).contains(tahoma))
        font.setFamily(tahoma);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QScreen* screenOf(const QWidget* owner) {
    if (owner && owner->screen())
        return owner->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint) {
    // A window manager's title bar brings a close button that no hint removes everywhere, and
    // some offer minimise on a tool window too; so the dialog draws its own small caption bar
    // and thin frame, and the window manager draws nothing.
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setModal(true);

    const QWidget* metrics = owner ? owner : this;
    const Twips twips{static_cast<double>(metrics->logicalDpiX()),
                      static_cast<double>(metrics->logicalDpiY())};
    const QSize clientSize(twips.x(4680), twips.y(2250));
    const int captionHeight = ToolCaption::heightFor(font());
    setFixedSize(clientSize.width() + 2 * frameWidth,
                 clientSize.height() + captionHeight + 2 * frameWidth);

    auto* caption = new ToolCaption(this);
    caption->setGeometry(frameWidth, frameWidth, clientSize.width(), captionHeight);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(QRect(QPoint(frameWidth, frameWidth + captionHeight), clientSize));

    Image1 = new QLabel(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips.rect(120, 120, 2040, 2025));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.gif")));

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips.rect(2280, 698, 2295, 855));
    Label1->setFont(creditFont());
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("«Вьюнета» %1\n© разработчики Вьюнеты").arg(programVersion()));

    Command1 = new QPushButton(QStringLiteral("Ok"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips.rect(2280, 1800, 2295, 375));
    Command1->setDefault(true);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // An explicit place keeps the dialog from centring itself over its owner.
    const QRect screen = screenOf(owner)->availableGeometry();
    move(screen.center() - QPoint(width() / 2, height() / 2));
}

void AboutDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void AboutDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A window manager's key or menu may still minimise a tool window, and with it the whole
    // program it belongs to; the dialog comes straight back instead.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void showAboutDialog(QWidget* owner) {
    AboutDialog dialog(owner);
    dialog.exec();
}

} // namespace vyuneta
