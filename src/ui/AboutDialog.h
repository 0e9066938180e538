#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vyuneta {

// The About dialog Form2: the program's picture and a credit line over an "Ok" button, in a
// fixed tool window without a close button or system menu, kept out of the taskbar.
class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    // Built afresh with its stored settings, centred on the owner's screen.
    explicit AboutDialog(QWidget* owner);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    // Escape does nothing: the dialog has no cancel button, "Ok" is its one way out.
    void keyPressEvent(QKeyEvent* event) override;
};

// The Click reaction of the main window's About button: shows a new About dialog modally over
// the owner and returns when it has been closed.
void showAboutDialog(QWidget* owner);

} // namespace vyuneta
