#include "ui/AboutDialog.h"

#include "ui/Twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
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

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setModal(true);

    const QWidget* metrics = owner ? owner : this;
    const Twips twips{static_cast<double>(metrics->logicalDpiX()),
                      static_cast<double>(metrics->logicalDpiY())};
    setFixedSize(twips.x(4680), twips.y(2250));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips.rect(120, 120, 2040, 2025));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.gif")));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips.rect(2280, 698, 2295, 855));
    Label1->setFont(creditFont());
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral("«Вьюнета»\n© разработчики Вьюнеты"));

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips.rect(2280, 1800, 2295, 375));
    Command1->setDefault(true);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    // An explicit place keeps the dialog from centring itself over its owner.
    const QRect screen = screenOf(owner)->availableGeometry();
    move(screen.center() - QPoint(width() / 2, height() / 2));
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
