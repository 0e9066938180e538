// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vyuneta {

// The settings the save-file chooser opens with.
struct SaveChooserSettings {
    QString title;
    QStringList filters; // one entry per file type, in order: "Description (*.ext)"
    int selectedFilter = 0;
    QString defaultSuffix;         // empty: no extension is added to the typed name
    bool confirmOverwrite = false; // whether the chooser asks before replacing a file
    int maxPathLength = 260;
    QString folder;   // the folder it opens in; "" for the current one
    QString fileName; // the name it offers; "" for none
};

// What the save-file chooser gave: the path, "" when no file was chosen, and the file type
// selected in its list, an index into the settings' filters.
struct SaveChoice {
    QString path;
    int filter = 0;
};

// The standard dialogs the window asks the user through; tests answer them with fakes.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The colour chooser, opened on the current colour; nothing when the user cancels.
    virtual std::optional<Colour> chooseColour(Colour current) = 0;

    // The text prompt: the typed text, or "" when the user cancels.
    virtual QString textPrompt(const QString& prompt, const QString& title) = 0;

    // The yes/no message box, Yes the default button: true for Yes.
    virtual bool askYesNo(const QString& message, const QString& title) = 0;
    // The same for a question whose careful answer is No, the default button.
    virtual bool askYesNoDefaultNo(const QString& message, const QString& title) = 0;

    // The save-file chooser.
    virtual SaveChoice chooseSaveFile(const SaveChooserSettings& settings) = 0;

    // A message about something that went wrong, acknowledged with OK.
    virtual void showError(const QString& message, const QString& title) = 0;

    // A failure that can be tried again: true for "try again".
    virtual bool askRetry(const QString& message, const QString& title) = 0;
};

} // namespace vyuneta
