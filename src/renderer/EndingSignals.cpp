// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/EndingSignals.h"

#include "files/TemporaryFile.h"

#include <csignal>

namespace vyuneta {

namespace {

void endBySignal(int signal) {
    removePendingTemporary();
    // The handler was reset to the default on entry (SA_RESETHAND): the signal, raised again,
    // ends the process once this returns and the signal is no longer blocked.
    ::raise(signal);
}

} // namespace

void removeTemporariesOnEndingSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = endBySignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int other : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace vyuneta
