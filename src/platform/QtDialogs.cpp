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

namespace {

// A modal question with two buttons in Russian, the first the default; true when it was chosen.
bool askTwoWay(QWidget* parent, QMessageBox::Icon icon, const QString& message,
               const QString& title, QMessageBox::StandardButton first, const QString& firstText,
               QMessageBox::StandardButton second, const QString& secondText) {
    QMessageBox box(icon, title, message, first | second, parent);
    box.setDefaultButton(first);
    box.button(first)->setText(firstText);
    box.button(second)->setText(secondText);
    return box.exec() == first;
}

} // namespace

bool QtDialogs::askYesNo(const QString& message, const QString& title) {
    return askTwoWay(parent_, QMessageBox::NoIcon, message, title, QMessageBox::Yes,
                     QStringLiteral("Да"), QMessageBox::No, QStringLiteral("Нет"));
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
    return askTwoWay(parent_, QMessageBox::Warning, message, title, QMessageBox::Retry,
                     QStringLiteral("Повторить"), QMessageBox::Cancel, QStringLiteral("Отмена"));
}

} // namespace vyuneta
