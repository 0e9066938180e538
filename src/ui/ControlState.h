// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

#include <QString>

#include <array>

namespace vyuneta {

struct Form1Controls;

// What the user can change on the window, as one value: the scroll bars, the swatches, the
// options, the timed box, the canvas menu's switches, the texts of the boxes, and the model
// list's pick with its tooltip.
struct ControlState {
    std::array<int, 3> radii{};
    std::array<int, 3> colourBars{};
    Colour curveColour;
    Colour background;
    int drawStyle = 0;
    int colourMode = 0;
    bool timed = false;
    bool inside = false;   // the circle rolls inside the fixed one
    bool drawOver = false; // the next plot draws over the picture
    // Text1, Text2, Text4, Text5, Text6, Text7 and Text8.
    std::array<QString, 7> texts;
    int pickedModel = -1;
    QString modelTip;

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

ControlState captureControls(const Form1Controls& c);

// Sets the controls to the state as the program sets them, without a redraw: the reactions of
// the options, the timed box and the width box run as they do for any change, the scroll bars
// take their values without a Scroll. The surface's background is the caller's: it follows
// Picture2 only where a reaction says so.
void restoreControls(const ControlState& state, const Form1Controls& c);

} // namespace vyuneta
