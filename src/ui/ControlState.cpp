// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlState.h"

#include "ui/ColourSwatch.h"
#include "ui/Form1Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace vyuneta {

namespace {

// The order is that of ControlState::texts: capture and restore both walk the boxes by index, so
// text 2 belongs to Text4. A box added here needs the size of both arrays raised with it.
std::array<QLineEdit*, 7> textBoxes(const Form1Controls& c) {
    return {c.Text1, c.Text2, c.Text4, c.Text5, c.Text6, c.Text7, c.Text8};
}

// An id the group lacks leaves the choice alone, as does the -1 that checkedId() gives when
// nothing was checked.
void check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

ControlState captureControls(const Form1Controls& c) {
    ControlState s;
    s.radii = {c.Slider1->value(), c.Slider2->value(), c.Slider3->value()};
    for (int i = 0; i < 3; ++i)
        s.colourBars[i] = c.HScroll1[i]->value();
    s.curveColour = c.Picture1->colour();
    s.background = c.Picture2->colour();
    s.drawStyle = c.styleGroup->checkedId();
    s.colourMode = c.colourModeGroup->checkedId();
    s.timed = c.Check1->isChecked();
    s.inside = c.insideAction->isChecked();
    s.drawOver = c.overAction->isChecked();
    const auto boxes = textBoxes(c);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        s.texts[i] = boxes[i]->text();
    s.pickedModel = c.Combo1->currentIndex();
    s.modelTip = c.Combo1->toolTip();
    return s;
}

void restoreControls(const ControlState& s, const Form1Controls& c) {
    c.Slider1->setValue(s.radii[0]);
    c.Slider2->setValue(s.radii[1]);
    c.Slider3->setValue(s.radii[2]);
    for (int i = 0; i < 3; ++i)
        c.HScroll1[i]->setValue(s.colourBars[i]);
    c.Picture1->setColour(s.curveColour);
    c.Picture2->setColour(s.background);
    check(c.styleGroup, s.drawStyle);
    check(c.colourModeGroup, s.colourMode);
    c.Check1->setChecked(s.timed);
    c.insideAction->setChecked(s.inside);
    c.overAction->setChecked(s.drawOver);
    const auto boxes = textBoxes(c);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Only a text that differs, so that the width box's reaction runs only for a change.
        if (boxes[i]->text() != s.texts[i])
            boxes[i]->setText(s.texts[i]);
    }
    // With 3 models in the list, a pick of 2 is set and a pick of 3 is skipped, which keeps the
    // current one; -1 passes the test too and clears the pick.
    if (s.pickedModel < c.Combo1->count())
        c.Combo1->setCurrentIndex(s.pickedModel);
    // Set after the pick, so the stored tooltip stands even where a reaction to the new pick
    // writes one of its own.
    c.Combo1->setToolTip(s.modelTip);
}

} // namespace vyuneta
