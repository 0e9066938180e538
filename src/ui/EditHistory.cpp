// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/EditHistory.h"

#include <QTimer>
#include <QUndoCommand>

namespace vyuneta {

// A change of the controls from one state to another.
class ControlStep final : public QUndoCommand {
public:
    ControlStep(EditHistory& history, ControlState before, ControlState after, bool redraws,
                int drag)
        : history_(history), before_(std::move(before)), after_(std::move(after)),
          redraws_(redraws), drag_(drag) {}

    // QUndoStack offers a merge only between commands that share an id other than -1. ModelStep
    // keeps the default -1, so the cast in mergeWith meets nothing but a ControlStep.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const ControlStep*>(other);
        if (drag_ == 0 || next->drag_ != drag_)
            return false;
        // Only the end moves on, before_ stays: plots at 10, 11 and 12 in one drag leave a single
        // step, whose undo goes back to the value before 10.
        after_ = next->after_;
        return true;
    }
    void undo() override { history_.restore(before_, redraws_); }
    void redo() override {
        // The push: the change has been made already.
        if (std::exchange(pushed_, false))
            return;
        history_.restore(after_, redraws_);
    }

private:
    EditHistory& history_;
    ControlState before_;
    ControlState after_;
    bool redraws_;
    int drag_; // the drag the step was made in, 0 for none
    bool pushed_ = true;
};

// A model saved at a place of the list, or deleted from it.
class ModelStep final : public QUndoCommand {
public:
    ModelStep(EditHistory& history, bool saved, int index, ModelRow model, int pickedBefore,
              int pickedAfter)
        : history_(history), saved_(saved), index_(index), model_(std::move(model)),
          pickedBefore_(pickedBefore), pickedAfter_(pickedAfter) {}

    void undo() override { history_.changeModels(!saved_, index_, model_, pickedBefore_); }
    void redo() override {
        // QUndoStack::push calls redo() at once, when the list already holds the change; acting
        // then would insert or remove the model twice.
        if (std::exchange(pushed_, false))
            return;
        history_.changeModels(saved_, index_, model_, pickedAfter_);
    }

private:
    EditHistory& history_;
    bool saved_;
    int index_;
    ModelRow model_;
    int pickedBefore_;
    int pickedAfter_;
    bool pushed_ = true;
};

EditHistory::EditHistory(EditHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    // Steps that cannot be undone any more are not kept.
    stack_.setUndoLimit(1000);
}

void EditHistory::start() {
    recorded_ = hooks_.capture();
    stack_.clear();
}

void EditHistory::notePlot() {
    if (!replaying_)
        record(true);
}

void EditHistory::noteChange() {
    if (replaying_ || changePending_)
        return;
    changePending_ = true;
    // The zero timer fires once control is back in the event loop, so several changes in one
    // reaction become one step. A plot among them has moved recorded_ on already, which leaves
    // record() nothing to push.
    QTimer::singleShot(0, this, [this] {
        changePending_ = false;
        if (!replaying_)
            record(false);
    });
}

void EditHistory::record(bool redraws) {
    ControlState now = hooks_.capture();
    if (now == recorded_)
        return;
    // recorded_ gets its copy before now is moved into the step. The push also drops the steps
    // that were undone and not redone.
    ControlState before = std::exchange(recorded_, now);
    stack_.push(new ControlStep(*this, std::move(before), std::move(now), redraws,
                                redraws && dragging_ ? dragSerial_ : 0));
}

void EditHistory::restore(const ControlState& state, bool redraws) {
    replaying_ = true;
    hooks_.restore(state);
    // Read back, not copied from the state: a control may settle on another value, and the
    // difference would later be recorded as the user's change.
    recorded_ = hooks_.capture();
    // replaying_ is still set, so a notePlot() out of the redraw records nothing.
    if (redraws)
        hooks_.redraw();
    replaying_ = false;
}

void EditHistory::modelSaved(int index, const ModelRow& model) {
    const int picked = hooks_.capture().pickedModel;
    stack_.push(new ModelStep(*this, true, index, model, picked, picked));
    recorded_ = hooks_.capture();
}

void EditHistory::modelDeleted(int index, const ModelRow& model, int pickedBefore) {
    stack_.push(new ModelStep(*this, false, index, model, pickedBefore, -1));
    recorded_ = hooks_.capture();
}

void EditHistory::changeModels(bool insert, int index, const ModelRow& model, int pickAfter) {
    replaying_ = true;
    if (insert)
        hooks_.insertModel(index, model);
    else
        hooks_.removeModel(index);
    // The list has changed by now, so the pick about to be set has its row; the other controls are
    // put back as they stand.
    ControlState state = hooks_.capture();
    state.pickedModel = pickAfter;
    hooks_.restore(state);
    recorded_ = hooks_.capture();
    replaying_ = false;
}

void EditHistory::undo() {
    // Texts typed since the last plot are a step of their own, undone first.
    if (!replaying_)
        record(false);
    stack_.undo();
}

void EditHistory::redo() {
    // Nothing is recorded first: a push would discard the very steps that wait to be redone.
    stack_.redo();
}

} // namespace vyuneta
