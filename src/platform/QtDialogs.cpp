#include "platform/QtDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vyuneta {

std::optional<Colour> QtDialogs::chooseColour(Colour current) {
    const QColor initial(current.red(), current.green(), current.blue());
    const QColor chosen = QColorDialog::getColor(initial, parent_);
    if (!chosen.isValid())
        return std::nullopt;
    return Colour::fromRgb(chosen.red(), chosen.green(), chosen.blue());
}

QString QtDialogs::textPrompt(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

bool QtDialogs::askYesNo(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, message, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    box.setDefaultButton(QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::chooseSaveFile(const SaveChooserSettings& settings) {
    QFileDialog dialog(parent_, settings.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(settings.filters);
    if (settings.selectedFilter >= 0 && settings.selectedFilter < settings.filters.size())
        dialog.selectNameFilter(settings.filters.at(settings.selectedFilter));
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::showError(const QString& message, const QString& title) {
    QMessageBox::warning(parent_, title, message);
}

bool QtDialogs::askRetry(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Retry | QMessageBox::Cancel,
                    parent_);
    box.setDefaultButton(QMessageBox::Retry);
    box.button(QMessageBox::Retry)->setText(QStringLiteral("Повторить"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    return box.exec() == QMessageBox::Retry;
}

} // namespace vyuneta
