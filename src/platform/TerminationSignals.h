// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <csignal>

class QSocketNotifier;

namespace vyuneta {

// Ends the program as the close button would when the system asks it to stop: SIGTERM (a
// log-out, kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal closed). Open dialogs
// are closed first, as if cancelled, then every window, so the window's close writes the models.
// The signal handler only sets a flag and writes a byte into a socket pair; the rest runs in the
// event loop, where the window ends a running plot first.
// One object at a time.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Set by the first of the signals.
    static const std::atomic<bool>& requested();

private:
    void endProgram();

    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, 3> previous_{};
};

} // namespace vyuneta
