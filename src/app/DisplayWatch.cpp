// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayWatch.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace vyuneta {

namespace {

// Qt's message handler is replaced when a DisplayWatch is constructed, and the destructor puts
// back the one saved then. On a fatal message the handler picks its sentence by whether DISPLAY is
// set and ends the process itself, because Qt aborts once a handler returns from such a message.
void onStartMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg)
        return;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        std::fputs("vyuneta: нет дисплея, окну негде открыться: переменная DISPLAY не задана; "
                   "без окна картинки рисует vyuneta-render\n",
                   stderr);
    else
        std::fprintf(stderr,
                     "vyuneta: нет дисплея, окну негде открыться: не удалось подключиться к "
                     "дисплею «%s»; без окна картинки рисует vyuneta-render\n",
                     display.constData());
    // _Exit need not flush stdio buffers, so this comes first.
    std::fflush(stderr);
    // Nothing has been loaded or written yet that an exit would have to save.
    std::_Exit(1);
}

} // namespace

DisplayWatch::DisplayWatch() : previous_(qInstallMessageHandler(onStartMessage)) {}

DisplayWatch::~DisplayWatch() {
    qInstallMessageHandler(previous_);
}

} // namespace vyuneta
