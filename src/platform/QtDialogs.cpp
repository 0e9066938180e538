// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtDialogs.h"

#include "files/FileName.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace vyuneta {

// A cancelled chooser returns an invalid colour, which becomes nothing here, so black can still be
// chosen. Only red, green and blue are carried over.
std::optional<Colour> QtDialogs::chooseColour(Colour current) {
    const QColor initial(current.red(), current.green(), current.blue());
    const QColor chosen = QColorDialog::getColor(initial, parent_);
    if (!chosen.isValid())
        return std::nullopt;
    return Colour::fromRgb(chosen.red(), chosen.green(), chosen.blue());
}

// Cancelling and accepting an empty line both give an empty string.
QString QtDialogs::textPrompt(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

namespace {

// A modal question with two buttons in Russian, the first the default unless the second is
// named so; true when the first was chosen.
bool askTwoWay(QWidget* parent, QMessageBox::Icon icon, const QString& message,
               const QString& title, QMessageBox::StandardButton first, const QString& firstText,
               QMessageBox::StandardButton second, const QString& secondText,
               bool secondIsDefault = false) {
    QMessageBox box(icon, title, message, first | second, parent);
    box.setDefaultButton(secondIsDefault ? second : first);
    // Only the label changes; the button keeps its standard value, which is what exec() returns
    // and the comparison below relies on. Escape or closing the box counts as No or Cancel, so it
    // gives false.
    box.button(first)->setText(firstText);
    box.button(second)->setText(secondText);
    return box.exec() == first;
}

} // namespace

bool QtDialogs::askYesNo(const QString& message, const QString& title) {
    return askTwoWay(parent_, QMessageBox::NoIcon, message, title, QMessageBox::Yes,
                     QStringLiteral("Да"), QMessageBox::No, QStringLiteral("Нет"));
}

// Enter pressed at once answers no here, whereas in askYesNo() it answers yes.
bool QtDialogs::askYesNoDefaultNo(const QString& message, const QString& title) {
    return askTwoWay(parent_, QMessageBox::Question, message, title, QMessageBox::Yes,
                     QStringLiteral("Да"), QMessageBox::No, QStringLiteral("Нет"), true);
}

namespace {

// The chooser's list writes sizes and dates in the system's locale; the program is Russian
// whatever the system says, so these two columns are written afresh in Russian.
class RussianFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The column order of QFileSystemModel, with the name in column 0. The range test in data()
    // needs these three to stay consecutive.
    static constexpr int sizeColumn = 1;
    static constexpr int typeColumn = 2;
    static constexpr int dateColumn = 3;

    // Rewrites only the displayed text of the three columns. Icons, alignment and other roles, the
    // name column, and a source that is no file system model go through unchanged.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < sizeColumn ||
            index.column() > dateColumn)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while the file model understands only its own, hence
        // the mapping.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == typeColumn)
            return info.isDir() ? QStringLiteral("Папка") : QIdentityProxyModel::data(index, role);
        if (index.column() == dateColumn)
            return russian().toString(info.lastModified(), QLocale::ShortFormat);
        // A folder shows an empty size, not the size of its directory entry.
        if (info.isDir())
            return QString();
        return russian().formattedDataSize(info.size());
    }

    static QLocale russian() { return QLocale(QLocale::Russian, QLocale::Russia); }
};

// Widths that show a whole size, type and date in the chooser's own font.
void widenColumns(QFileDialog& dialog) {
    // The list is found by the object name Qt gives it inside its own chooser. Where there is no
    // such view, the columns keep their usual widths.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QFontMetrics metrics(view->font());
    const QLocale russian = RussianFileColumns::russian();
    const int padding = 3 * metrics.averageCharWidth();
    // One sample for each column, in column order. The size stays just below 1024 MiB, so it has
    // four digits before the decimal mark; the date has two digits in day, month and hour.
    const QString samples[] = {
        QStringLiteral("Имя файла, довольно длинное"),
        russian.formattedDataSize(1023LL * 1024 * 1024 + 999),
        QStringLiteral("Папка с файлами"),
        russian.toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    for (int column = 0; column < 4; ++column)
        header->resizeSection(column, metrics.horizontalAdvance(samples[column]) + padding);
    // From here on the name column takes the width that the others leave, in place of the one
    // measured for it above.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

} // namespace

// Runs the chooser and returns the file with the place of its filter in settings.filters. A filter
// not found there gives -1 from indexOf(), which is raised to 0, the first filter. A cancelled
// chooser gives a default choice.
SaveChoice QtDialogs::chooseSaveFile(const SaveChooserSettings& settings) {
    QFileDialog dialog(parent_, settings.title);
    // Qt's own chooser, the same on every desktop, whose list can be written in Russian.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt ignores a proxy model while the native chooser is in use, so the option above has to be
    // set first. The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(settings.filters);
    // An index out of range, such as -1, leaves the selection to Qt.
    if (settings.selectedFilter >= 0 && settings.selectedFilter < settings.filters.size())
        dialog.selectNameFilter(settings.filters.at(settings.selectedFilter));
    dialog.setDefaultSuffix(settings.defaultSuffix);
    // A folder that has since gone is passed over, and the chooser opens where Qt would open it.
    if (!settings.folder.isEmpty() && QFileInfo(settings.folder).isDir())
        dialog.setDirectory(settings.folder);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
    // Qt's option is worded the other way round, so the setting is negated.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    widenColumns(dialog);
    // At least 720 by 420, each side on its own: a hint of 600 by 500 becomes 720 by 500.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(720, 420)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Qt lists a name that is not UTF-8 with replacement characters; the file the user picked
    // is the one whose bytes show so.
    return {recoveredFileName(dialog.selectedFiles().constFirst()),
            static_cast<int>(
                std::max<qsizetype>(settings.filters.indexOf(dialog.selectedNameFilter()), 0))};
}

void QtDialogs::showError(const QString& message, const QString& title) {
    QMessageBox::warning(parent_, title, message);
}

// True means try again; Retry is the default button, so Enter repeats the attempt.
bool QtDialogs::askRetry(const QString& message, const QString& title) {
    return askTwoWay(parent_, QMessageBox::Warning, message, title, QMessageBox::Retry,
                     QStringLiteral("Повторить"), QMessageBox::Cancel, QStringLiteral("Отмена"));
}

} // namespace vyuneta
