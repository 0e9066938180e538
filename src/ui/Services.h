// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

class Clipboard;
class Clock;
class Dialogs;
class FileAccess;
class InstalledManual;
class PicturePrinter;
class UserSettings;

// The platform services the main window uses; the program passes the real ones, tests fakes.
struct Services {
    Dialogs& dialogs;
    const Clock& clock;
    PicturePrinter& printer;
    FileAccess& files;
    // The desktop's: without a clipboard Ctrl+C copies nothing, without settings the picture
    // chooser opens as stored every time, without a manual F1 shows the About box.
    Clipboard* clipboard = nullptr;
    UserSettings* settings = nullptr;
    InstalledManual* manual = nullptr;
};

} // namespace vyuneta
