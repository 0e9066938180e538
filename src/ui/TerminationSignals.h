#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace vyuneta {

// Ends the program as the close button would when the system asks it to stop: SIGTERM (a
// log-out, kill), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal closed). Open dialogs
// are closed first, as if cancelled, then every window, so the window's close writes the models.
// The signal handler only writes a byte into a socket pair; the rest runs in the event loop.
// One object at a time.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void endProgram();

    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, 3> previous_{};
};

} // namespace vyuneta
