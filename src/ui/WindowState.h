// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// What the window is doing beside its event loop, and what each request that may come in the
// meantime does there. The window asks answer() and carries it out; nothing else decides.
class WindowState {
public:
    enum class Activity {
        Idle,
        Plotting, // the plot routine draws on the engine's threads
        Saving,   // a picture is encoded, written or printed; it reads the picture and its record
        Closing,  // the models are written or being written: nothing starts any more
    };
    enum class Request {
        Resize,            // the client area has a new size
        Close,             // the close button, the system menu, closeAllWindows
        TerminationSignal, // SIGTERM, SIGINT, SIGHUP: reaches the window as a close
        DisplayLost,       // the X server went away: the program ends in exit()
        NewPlot,           // a reaction redraws
        Save,              // the save or print button
    };
    struct Answer {
        bool endPlot = false;         // stop the running plot and wait the moment it takes
        bool stopSave = false;        // stop the save, write nothing, and do not wait for it
        bool layout = false;          // lay the side columns out for the new size
        bool redraw = false;          // the plot routine, now
        bool redrawAfterSave = false; // the plot routine once the save has ended
        bool save = false;            // the picture goes to its file or the printer
        bool writeModels = false;
        bool close = false; // the window goes; Closing from then on

        friend bool operator==(const Answer&, const Answer&) = default;
    };

    static Answer answer(Activity activity, Request request);

    Activity activity() const { return activity_; }
    void set(Activity activity) { activity_ = activity; }
    // The answer for the current activity, which moves to Closing where the answer closes.
    Answer take(Request request);

private:
    Activity activity_ = Activity::Idle;
};

} // namespace vyuneta
