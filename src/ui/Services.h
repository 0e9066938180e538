// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

class Clock;
class Dialogs;
class FileAccess;
class PicturePrinter;

// The platform services the main window uses; the program passes the real ones, tests fakes.
struct Services {
    Dialogs& dialogs;
    const Clock& clock;
    PicturePrinter& printer;
    FileAccess& files;
};

} // namespace vyuneta
