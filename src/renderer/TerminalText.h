// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace vyuneta {

// Text from files (model names above all) made safe to show on a terminal: every control
// character, which could move the cursor, retitle the window or start an escape sequence, is
// written out as "\x1b" (below 128) or "\u009b" (the C1 controls). The rest is left as it is.
QString withControlsEscaped(QStringView text);

} // namespace vyuneta
