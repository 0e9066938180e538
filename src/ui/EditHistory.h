// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "models/ModelRow.h"
#include "ui/ControlState.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

namespace vyuneta {

// What the window does for the history: its controls read and set, the picture drawn again, and
// the model list changed at a place.
struct EditHooks {
    std::function<ControlState()> capture;
    // Sets the controls, and the surface's background where it differs from the state's.
    std::function<void(const ControlState&)> restore;
    std::function<void()> redraw;
    std::function<void(int index, const ModelRow& model)> insertModel;
    std::function<void(int index)> removeModel;
};

// The window's undo history, as long as the window lives: what the user changed on the
// controls, and the models saved and deleted. A change that drew the picture is undone and
// redone with a redraw, one that drew nothing without. The texts of the boxes count as changed
// when a plot reads them, or when the user undoes.
class EditHistory final : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(EditHooks hooks, QObject* parent = nullptr);

    // Takes the controls as they stand as the state nothing is to be undone beyond.
    void start();

    // A plot is about to read the controls: whatever changed since the last step is one step,
    // undone with a redraw. The plots of one drag of a thumb make one step.
    void notePlot();
    // The user changed a control without a plot: the change is a step once the reaction has
    // ended, unless a plot in it took it already.
    void noteChange();
    // The thumb of a scroll bar is held: the plots until it is let go make one step.
    void beginDrag() {
        ++dragSerial_;
        dragging_ = true;
    }
    void endDrag() { dragging_ = false; }

    void modelSaved(int index, const ModelRow& model);
    void modelDeleted(int index, const ModelRow& model, int pickedBefore);

    void undo();
    void redo();
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    int steps() const { return stack_.count(); }

private:
    friend class ControlStep;
    friend class ModelStep;

    // Records what changed since the last step, if anything, as a step with or without redraw.
    void record(bool redraws);
    // Sets the controls to the state, as the last step recorded, without recording anything.
    void restore(const ControlState& state, bool redraws);
    void changeModels(bool insert, int index, const ModelRow& model, int pickAfter);

    EditHooks hooks_;
    QUndoStack stack_;
    ControlState recorded_;
    bool changePending_ = false;
    bool replaying_ = false;
    bool dragging_ = false;
    int dragSerial_ = 0;
};

} // namespace vyuneta
