// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowState.h"

namespace vyuneta {

WindowState::Answer WindowState::answer(Activity activity, Request request) {
    using A = Activity;
    using R = Request;
    Answer a;
    if (activity == A::Closing)
        return a; // the window is going: a late request has nothing left to act on
    const bool plotting = activity == A::Plotting;
    const bool saving = activity == A::Saving;
    switch (request) {
    case R::Resize:
        a.layout = true;
        a.endPlot = plotting;
        // The save reads the picture and the record of its plots: the new size must not clear
        // them under it.
        a.redraw = !saving;
        a.redrawAfterSave = saving;
        break;
    case R::NewPlot:
        a.endPlot = plotting;
        a.redraw = !saving;
        a.redrawAfterSave = saving;
        break;
    case R::Save:
        // The picture as it is at the click: the plot ends there.
        a.endPlot = plotting;
        a.save = !saving;
        break;
    case R::Close:
    case R::TerminationSignal:
    case R::DisplayLost:
        // Closing is never held up: a plot ends within a moment, a save may be stuck in a pipe.
        a.endPlot = plotting;
        a.stopSave = saving;
        a.writeModels = true;
        a.close = true;
        break;
    }
    return a;
}

WindowState::Answer WindowState::take(Request request) {
    const Answer a = answer(activity_, request);
    if (a.close)
        activity_ = Activity::Closing;
    return a;
}

} // namespace vyuneta
