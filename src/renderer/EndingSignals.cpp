// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/EndingSignals.h"

#include "files/TemporaryFile.h"

#include <atomic>
#include <csignal>

namespace vyuneta {

namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The count of files put in place before the last picture's turn; -1 before then.
std::atomic<long> beforeFinalPicture{-1};

void endBySignal(int signal) {
    const long before = beforeFinalPicture.load();
    if (before >= 0 && committedFiles() > before) {
        // The picture is whole in its place, often the signal came during its rename: the
        // little that is left of the run is no reason to call it failed.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        for (const int other : endingSignals)
            ::sigaction(other, &ignore, nullptr);
        return;
    }
    removePendingTemporary();
    // The handler was reset to the default on entry (SA_RESETHAND): the signal, raised again,
    // ends the process once this returns and the signal is no longer blocked.
    ::raise(signal);
}

} // namespace

void removeTemporariesOnEndingSignals() {
    for (const int signal : endingSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = endBySignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int other : endingSignals)
            sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

void finalPictureFollows() {
    beforeFinalPicture.store(committedFiles());
}

} // namespace vyuneta
