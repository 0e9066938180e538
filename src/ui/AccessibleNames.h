// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollBar;

namespace vyuneta {

struct Form1Controls;

// Names every control for screen readers, and describes those whose caption does not say
// enough; the three radius bars also get tooltips. Their value is kept up to date by
// describeRadiusBars.
void nameControls(const Form1Controls& c);

// The meaning and value of the three radius bars, in their tooltips and descriptions; called
// whenever one of them moves.
void describeRadiusBars(const Form1Controls& c);

} // namespace vyuneta
