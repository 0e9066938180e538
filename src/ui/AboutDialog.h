// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vyuneta {

// The About dialog Form2: the program's picture and a credit line over an "Ok" button, in a
// fixed tool window with a small caption bar of its own and no close, minimise or maximise
// button or system menu, kept out of the taskbar. The stored client area lies below the caption.
class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    // Built afresh with its stored settings, centred on the owner's screen.
    explicit AboutDialog(QWidget* owner);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The width of the thin frame around caption and client area, in pixels.
    static constexpr int frameWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Escape does nothing: the dialog has no cancel button, "Ok" is its one way out.
    void keyPressEvent(QKeyEvent* event) override;
};

// The Click reaction of the main window's About button: shows a new About dialog modally over
// the owner and returns when it has been closed.
void showAboutDialog(QWidget* owner);

} // namespace vyuneta
