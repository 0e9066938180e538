// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextBrowser;

namespace vyuneta {

class InstalledManual;

// The program's manual in a window of its own beside the main window, closed with Escape or its
// button.
class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    HelpWindow(const QString& html, QWidget* owner);

    QTextBrowser* text() const { return text_; }

private:
    QTextBrowser* text_ = nullptr;
};

// F1: the installed manual page in a help window, or the About dialog where no page is
// installed. The help window is not modal; the About dialog is, as from its button.
void showManual(InstalledManual& manual, QWidget* owner);

} // namespace vyuneta
