// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// A message as a command-line tool writes it after its name and a colon: starting in lower case
// and without a closing full stop, also where the words were written as a sentence for a box of
// the window (which shares them). A first word in capitals (PNG, SIGTERM) stays as it is.
QString inMessageStyle(const QString& message);

} // namespace vyuneta
