// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModelsAtExit.h"

#include <QtGlobal>

#include <cstdlib>
#include <utility>

namespace vyuneta {

namespace {

// Keeps one exit task in a pointer shared by the object that arms it and the exit handler that
// takes it; null means that nothing is left to run.
std::function<void()>* armed = nullptr;

extern "C" void runAtExit() {
    if (!armed)
        return;
    std::function<void()>* task = std::exchange(armed, nullptr);
    (*task)();
    delete task;
}

} // namespace

ModelsAtExit::ModelsAtExit(std::function<void()> task) {
    Q_ASSERT(!armed);
    // An atexit handler cannot be withdrawn, so it is registered once per process and finds null
    // after a disarm.
    static const bool registered = std::atexit(runAtExit) == 0;
    if (registered)
        armed = new std::function<void()>(std::move(task));
}

ModelsAtExit::~ModelsAtExit() {
    delete armed;
    armed = nullptr;
}

} // namespace vyuneta
