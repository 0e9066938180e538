// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModelCommands.h"

#include "curve/SettingRanges.h"
#include "models/ModelFileFormat.h"
#include "models/ModelSettings.h"
#include "services/Dialogs.h"
#include "services/FileAccess.h"
#include "ui/Form1Controls.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <cstdio>

namespace vyuneta {

namespace {

const QString saveTitle = QStringLiteral("Сохранение");

// The phrases are in the accusative because refusalOfTexts puts them after the verb «содержит».
// With no problem the result is empty, a case that refusalOfTexts rules out before calling.
QString problemText(const TextCheck& check) {
    switch (check.problem) {
    case TextProblem::None:
        break;
    case TextProblem::DoubleQuote:
        return QStringLiteral("двойную кавычку (\")");
    case TextProblem::LineEnd:
        return QStringLiteral("перевод строки");
    case TextProblem::NotInCodePage:
        return QStringLiteral("символ «%1», которого нет в кодировке Windows-1251")
            .arg(check.character);
    }
    return {};
}

// The message is an argument and not the format, so a percent sign in a model name or a path is
// printed as it stands. The prefix comes once, before the first line of a longer message.
void tellOnStandardError(const QString& message) {
    std::fprintf(stderr, "vyuneta: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The last place left: the models as records on the standard error, for the user to copy.
void tellModelsOnStandardError(const QList<ModelRow>& models) {
    QString text = QStringLiteral("Модели, которые не удалось записать никуда:");
    for (const ModelRow& row : models) {
        QStringList fields;
        // The fields are reached through the member pointers of modelRowFields, so their order in
        // the record is the order of that list.
        for (QString ModelRow::*field : modelRowFields)
            fields.append(u'"' + row.*field + u'"');
        text += u'\n' + fields.join(u',');
    }
    tellOnStandardError(text);
}

} // namespace

// The controls, the dialogs and the file access are kept as references and must outlive this
// object.
ModelCommands::ModelCommands(const Form1Controls& controls, Dialogs& dialogs, FileAccess& files,
                             std::function<CurveSettings()> settings, std::function<void()> ris)
    : c_(controls), dialogs_(dialogs), files_(files), file_(files), settings_(std::move(settings)),
      ris_(std::move(ris)) {}

// Entry i of Combo1 is row i of the table, and the other reactions use one index for both. Any
// change to one of them therefore needs the same change to the other.
void ModelCommands::loadModelFile() {
    c_.Combo1->clear();
    const LoadResult loaded = file_.load(table_);
    for (int i = 0; i < table_.modelCount(); ++i)
        c_.Combo1->addItem(table_.row(i).modelName);
    // Filling the list selects its first entry; after start no entry is selected.
    c_.Combo1->setCurrentIndex(-1);
    if (const auto notice = file_.loadNotice(loaded))
        dialogs_.showError(*notice, QStringLiteral("Загрузка моделей"));
}

void ModelCommands::writeModelFile() {
    endRun(true);
}

void ModelCommands::writeModelFileWithoutDisplay() {
    endRun(false);
}

// There are three outcomes. If all models are written, nothing is said. If the file was written
// but some models did not fit, or if it could not be written, the leftover models go to a rescue
// file first and the user is told after that. A retry is offered just for a failed write, since
// trying again does not make room in a full file.
void ModelCommands::endRun(bool mayAsk) {
    if (written_)
        return;
    // Set before any work, so a second call that comes while a box is open returns at once and
    // does not start another rewrite.
    written_ = true;
    const QString title = QStringLiteral("Сохранение моделей");
    Outcome<> rewritten = file_.rewrite(table_);
    // Both conditions are needed: a rewrite can succeed and still leave out models beyond the
    // limit.
    if (rewritten && file_.unwritten().isEmpty())
        return;
    // Kept at once, before anything is asked: whatever ends the program from here on, a signal,
    // a lost display or a kill, the models are on disk.
    unsaved_ = true;
    // This copy is what the rescue file, the count in the message and the last listing on the
    // standard error all refer to, whatever later retries do to the file object's own list.
    const QList<ModelRow> unwritten = file_.unwritten();
    const Outcome<QString> rescued = file_.rescue(unwritten);
    // The total in the second message is the limit plus what was left over: with a limit of 201
    // and 4 unwritten models it says 205.
    const QString what =
        !rewritten ? rewritten.failure().text
                   : QStringLiteral("В файле моделей \"%1\" не больше %2 модели, а вместе с "
                                    "моделями, записанными туда другой программой, их %3.")
                         .arg(file_.shownPath())
                         .arg(maxModelCount)
                         .arg(maxModelCount + unwritten.size());
    const QString where =
        !rescued ? QStringLiteral("Записать их в отдельный файл тоже не удалось: %1.")
                       .arg(rescued.failure().text)
                 : QStringLiteral("Модели, которые не удалось записать (%1), сохранены в файле "
                                  "\"%2\".")
                       .arg(unwritten.size())
                       .arg(*rescued);
    // Printed before a box opens, so the message and the rescue file's path are out even if the
    // box is never answered.
    tellOnStandardError(what + u'\n' + where);
    // The file is written and the surplus is in the rescue file, so the user is just informed.
    // unsaved_ stays true, because those models are not in the model file.
    if (rescued && rewritten) {
        if (mayAsk)
            dialogs_.showError(what + QStringLiteral("\n\n") + where, title);
        return;
    }
    // The window closes whatever the answer.
    while (!rewritten && mayAsk) {
        const QString question =
            !rescued ? QStringLiteral("Повторить попытку? Если отказаться, модели, "
                                      "сохранённые и удалённые за этот сеанс, будут "
                                      "потеряны.")
                     : QStringLiteral("Повторить попытку? Если отказаться, модели "
                                      "останутся в этом отдельном файле.");
        // The reason is read from the latest attempt, so a retry that fails differently shows its
        // own failure. The part about the rescue file stays the same, as the rescue is not
        // repeated.
        if (!dialogs_.askRetry(rewritten.failure().text + QStringLiteral("\n\n") + where +
                                   QStringLiteral("\n\n") + question,
                               title))
            break;
        rewritten = file_.rewrite(table_);
        // A retry that succeeds but still leaves models over the limit does not enter here. It
        // ends the loop with the rescue file kept and unsaved_ still true.
        if (rewritten && file_.unwritten().isEmpty()) {
            // All in place now: the rescue file would only be an old copy.
            if (rescued)
                files_.remove(*rescued);
            unsaved_ = false;
            tellOnStandardError(
                QStringLiteral("Модели записаны в файл \"%1\".").arg(file_.shownPath()));
            return;
        }
    }
    // Reached with no rescue file when the user gave up, when no question may be asked, or when
    // the file was written without the surplus models.
    if (!rescued)
        tellModelsOnStandardError(unwritten);
}

std::optional<QString> ModelCommands::refusalOfTexts(const ModelRow& model) const {
    const struct {
        QString text;
        QString what;
    } texts[] = {
        {model.modelName, QStringLiteral("Название модели")},
        {model.step, QStringLiteral("Шаг")},
        {model.scaleNumerator, QStringLiteral("Числитель масштаба")},
        {model.scaleDenominator, QStringLiteral("Знаменатель масштаба")},
        {model.cycleCount, QStringLiteral("Число циклов")},
    };
    // Stops at the first text with a problem, in the order of the table above. A double quote in
    // the step, for instance, gives a message that begins «Шаг содержит двойную кавычку (")».
    for (const auto& t : texts) {
        const TextCheck check = checkModelText(t.text);
        if (check.problem != TextProblem::None) {
            return QStringLiteral("%1 содержит %2, а файл моделей не может хранить такой текст.\n"
                                  "Модель не сохранена. Исправьте текст и сохраните снова.")
                .arg(t.what, problemText(check));
        }
    }
    return std::nullopt;
}

// Every check comes before the first change, so an empty name, a full table or a refused text
// leaves the table, the list and the listener untouched.
void ModelCommands::command2Click() {
    const QString name =
        dialogs_.textPrompt(QStringLiteral("Введите название этого вьюнета"), saveTitle);
    if (name.isEmpty())
        return;
    if (table_.isFull()) {
        dialogs_.showError(QStringLiteral("Список моделей полон: в нём уже %1 модель.\nМодель не "
                                          "сохранена. Удалите ненужную модель и сохраните снова.")
                               .arg(maxModelCount),
                           saveTitle);
        return;
    }
    // The name exactly as typed: not trimmed, duplicates allowed.
    const ModelRow model = modelOf(name, settings_());
    if (const auto refusal = refusalOfTexts(model)) {
        dialogs_.showError(*refusal, saveTitle);
        return;
    }
    // The row goes into the table before its entry goes into the list: ModelPreviews reacts to the
    // inserted entry at once and asks for the model at that index.
    table_.appendModel(model);
    // Appending to an empty list would select the new entry; the selection stays as it was.
    const int selected = c_.Combo1->currentIndex();
    c_.Combo1->addItem(name);
    c_.Combo1->setCurrentIndex(selected);
    // The new model is the last row: with 5 models before, its index is 5. The listener also gets
    // the entry picked before the save, which is still the picked one.
    if (changed_)
        changed_({true, table_.modelCount() - 1, table_.row(table_.modelCount() - 1), selected});
}

void ModelCommands::combo1Click(int index) {
    if (index < 0 || index >= table_.modelCount())
        return;
    const ModelRow& model = table_.row(index);
    // The renderer applies a model through the same mapping, so both draw the same curve.
    CurveSettings applied = settings_();
    applyModel(model, applied);
    // Values set from here are no thumb drag, so the window neither redraws nor unticks Check1.
    c_.Slider1->setValue(applied.fixedRadius);
    c_.Slider2->setValue(applied.rollingRadius);
    c_.Slider3->setValue(applied.penDistance);
    c_.insideAction->setChecked(applied.rolling == Rolling::Inside);
    c_.Text4->setText(applied.paramStep);
    c_.Text5->setText(applied.scaleNumerator);
    c_.Text6->setText(applied.scaleDenominator);
    c_.Text8->setText(applied.stepCount);
    c_.Combo1->setToolTip(model.modelName);
    // Called last, once all the controls above hold the model's values.
    ris_();
}

void ModelCommands::command3Click() {
    // With nothing picked there is nothing to delete, so nothing is asked either.
    const int k = c_.Combo1->currentIndex();
    if (k < 0)
        return;
    if (!dialogs_.askYesNo(QStringLiteral("Вы уверены что хотите удалить этот вьюнет?"),
                           QStringLiteral("Подтвердите")))
        return;
    // Taken before the removal, because afterwards index k belongs to the next model or to none,
    // and the listener needs the deleted one.
    const ModelRow deleted = table_.row(k);
    removeModel(k);
    if (changed_)
        changed_({false, k, deleted, k});
}

void ModelCommands::insertModel(int index, const ModelRow& model) {
    // An index equal to the count is allowed and puts the model at the end. The list is left alone
    // if the table does not take the model, so the two stay in step.
    if (index < 0 || index > table_.modelCount() || !table_.insertModel(index, model))
        return;
    const int selected = c_.Combo1->currentIndex();
    c_.Combo1->insertItem(index, model.modelName);
    // Entries from index on move down by one, and the pick moves with its model: with entry 3
    // picked, an insert at 1 gives 4 and an insert at 5 leaves 3. With nothing picked, -1 is below
    // any valid index and stays -1.
    c_.Combo1->setCurrentIndex(selected < index ? selected : selected + 1);
}

void ModelCommands::removeModel(int index) {
    if (index < 0 || index >= table_.modelCount())
        return;
    table_.remove(index);
    c_.Combo1->removeItem(index);
    // Removing the picked entry would pick a neighbour; the delete picks none.
    c_.Combo1->setCurrentIndex(-1);
}

} // namespace vyuneta
