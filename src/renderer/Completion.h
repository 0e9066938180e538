// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// The bash completion of vyuneta-render, made from its option table: the options, the values of
// those that take one of a few words, file and folder names, and the names of the models in the
// model file the command line names (or Vyunet.dat), which the renderer itself lists. It needs
// nothing but bash.
QString bashCompletion();

} // namespace vyuneta
