// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PlotSettings.h"
#include "models/ModelFile.h"
#include "models/ModelTable.h"

#include <QString>

#include <functional>
#include <optional>

namespace vyuneta {

class Dialogs;
class FileAccess;
struct Form1Controls;

// The model library on the main window: the load of the data file into the table and Combo1,
// the rewrite at close, and the reactions of the save button Command2, the list Combo1 and the
// delete button Command3.
class ModelCommands final {
public:
    // `settings` gives the settings of the window's controls as they stand.
    ModelCommands(const Form1Controls& controls, Dialogs& dialogs, FileAccess& files,
                  std::function<CurveSettings()> settings, std::function<void()> ris);

    // The window's load reaction.
    void loadModelFile();
    // The window's unload reaction; runs once, whatever asks for it again. Models that cannot
    // be written to the file (it cannot be written, or the merge gives more than 201) are
    // written to a rescue file at once, named on the standard error and in the box that offers
    // to try the file again.
    void writeModelFile();
    // The same where no dialog can be shown (the display is gone): one attempt, then the
    // rescue file. Nothing once the unload reaction has begun.
    void writeModelFileWithoutDisplay();
    // Whether models of this run did not reach the model file: the program then ends with a
    // status that is not 0.
    bool modelsUnsaved() const { return unsaved_; }

    // Save: the current settings as a new model under a name the user types.
    void command2Click();
    // Apply: the user picked entry `index` of Combo1.
    void combo1Click(int index);
    // Delete the picked model, after the user confirms.
    void command3Click();

    // Told of every model the user saved or deleted, after the list has changed: where it is or
    // was, the model, and the entry picked before.
    struct Change {
        bool saved = false;
        int index = 0;
        ModelRow model;
        int pickedBefore = -1;
    };
    void setChangeListener(std::function<void(const Change&)> listener) {
        changed_ = std::move(listener);
    }
    // The undo of a delete and the redo of a save: the model back in its place in the table and
    // the list, nothing picked anew. And its inverse. Neither tells the listener.
    void insertModel(int index, const ModelRow& model);
    void removeModel(int index);

    const ModelTable& table() const { return table_; }

private:
    // The first text of the new model that the data file cannot hold, with a message saying why.
    std::optional<QString> refusalOfTexts(const ModelRow& model) const;
    void endRun(bool mayAsk);

    const Form1Controls& c_;
    Dialogs& dialogs_;
    FileAccess& files_;
    ModelFile file_;
    std::function<CurveSettings()> settings_;
    std::function<void()> ris_;
    std::function<void(const Change&)> changed_;
    ModelTable table_;
    bool written_ = false;
    bool unsaved_ = false;
};

} // namespace vyuneta
