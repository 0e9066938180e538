// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vyuneta {

namespace {

constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

// The socket pair: the handler writes into [0], the event loop reads from [1].
int signalSockets[2] = {-1, -1};
std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

extern "C" void onTerminationSignal(int) {
    const int savedErrno = errno;
    signalled.store(true, std::memory_order_relaxed);
    const char byte = 1;
    // Nothing else is safe in a handler; a full socket already holds a pending request.
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

const std::atomic<bool>& TerminationSignals::requested() {
    return signalled;
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    Q_ASSERT(signalSockets[0] < 0);
    signalled.store(false, std::memory_order_relaxed);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        qWarning("No socket pair for the termination signals: %s", strerror(errno));
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    for (const int fd : signalSockets)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::endProgram);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &action, &previous_[i]);
}

TerminationSignals::~TerminationSignals() {
    if (signalSockets[0] < 0)
        return;
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &previous_[i], nullptr);
    delete notifier_;
    for (int& fd : signalSockets) {
        ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::endProgram() {
    char bytes[64];
    while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    // A modal dialog runs inside the reaction that opened it: closing it as cancelled lets that
    // reaction end as it would on Cancel.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it will not close; the windows are closed all the same
    }
    QApplication::closeAllWindows();
}

} // namespace vyuneta
