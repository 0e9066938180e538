// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A terminal of the test's own: a fresh instance of the pseudo-terminal file system mounted on a
// folder of the test (as root), so that no terminal of the machine is opened, with one terminal
// pair in it. A program whose standard output is the terminal's end finds a terminal there, of
// the width the test sets.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <termios.h>
#include <unistd.h>

namespace vyuneta::test {

class PrivateTerminal {
public:
    PrivateTerminal(const QString& folder, int columns) : folder_(QFile::encodeName(folder)) {
        mounted_ = ::geteuid() == 0 &&
                   ::mount("devpts", folder_.constData(), "devpts", MS_NOSUID | MS_NOEXEC,
                           "newinstance,ptmxmode=0600,mode=0600") == 0;
        if (!mounted_)
            return;
        master_ = ::open((folder_ + "/ptmx").constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        unsigned number = 0;
        int unlock = 0;
        if (master_ < 0 || ::ioctl(master_, TIOCSPTLCK, &unlock) != 0 ||
            ::ioctl(master_, TIOCGPTN, &number) != 0)
            return;
        endPath_ = QFile::decodeName(folder_ + '/' + QByteArray::number(number));
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = 24;
        ready_ = ::ioctl(master_, TIOCSWINSZ, &size) == 0;
    }
    ~PrivateTerminal() {
        if (master_ >= 0)
            ::close(master_);
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    PrivateTerminal(const PrivateTerminal&) = delete;
    PrivateTerminal& operator=(const PrivateTerminal&) = delete;

    bool ready() const { return ready_; }
    // The terminal's end that a program writes to.
    QString endPath() const { return endPath_; }

    // What has been written to the terminal so far, with the terminal's line ends made "\n".
    QByteArray take() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text_.append(buffer, got);
        }
        QByteArray text = text_;
        return text.replace("\r\n", "\n");
    }

private:
    QByteArray folder_;
    QString endPath_;
    QByteArray text_;
    int master_ = -1;
    bool mounted_ = false;
    bool ready_ = false;
};

} // namespace vyuneta::test
