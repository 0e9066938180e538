// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

namespace vyuneta {

// The words of the messages that the renderer shows, written in Russian, the program's own
// language, and put into the reader's language by Qt's translation system (translations/).
// Every layer that words a message the renderer prints takes it through Words::tr(); the window
// loads no translation of them, so that it stays Russian under every locale.
class Words {
    Q_DECLARE_TR_FUNCTIONS(Words)
};

} // namespace vyuneta
