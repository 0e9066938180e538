// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HelpWindow.h"

#include "services/InstalledManual.h"
#include "ui/AboutDialog.h"
#include "ui/ManualText.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vyuneta {

// Shows the manual page as HTML in a non-modal dialog parented to the owner. The owner's child
// tree is the only record of an open window: showManual searches it first, and only when it finds
// none does it read the page and build a new one.
HelpWindow::HelpWindow(const QString& html, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка — Вьюнета"));
    // Closing destroys the dialog rather than hiding it, so a later call finds no stale child and
    // reads the page afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    text_ = new QTextBrowser(this);
    text_->setAccessibleName(QStringLiteral("Руководство"));
    text_->setHtml(html);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Закрыть справку"));
    // The Close button has the reject role, so it ends in the same slot as Escape.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(640, 560);
    text_->setFocus();
}

void showManual(InstalledManual& manual, QWidget* owner) {
    // One help window at a time: F1 again brings it forward.
    if (auto* open = owner->findChild<HelpWindow*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const std::optional<QString> page = manual.page();
    if (!page) {
        showAboutDialog(owner);
        return;
    }
    // No pointer needs keeping, as the window deletes itself on closing or goes with its owner.
    auto* window = new HelpWindow(manualHtml(*page), owner);
    window->show();
}

} // namespace vyuneta
