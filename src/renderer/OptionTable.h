// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vyuneta {

struct RenderOptions;

// What an option's value does to the options, once it has been read.
using Assignment = std::function<void(RenderOptions&)>;

// The options that also take settings from a file: it is read after all the words are.
enum class SettingsSource {
    None,
    Model,   // --model: the named model of the model file
    Picture, // --from: the settings and the size a PNG carries
    Gallery, // --gallery: the model a gallery is drawing, when it draws one
};

// One option of the renderer: its name, its value's name (empty for an option without a
// value), its help as --help and the manual page show it, and the reader of its value.
struct OptionEntry {
    QString name;
    QString valueName;
    QString help;
    std::function<Outcome<Assignment>(const QString& option, const QString& value)> read;
    SettingsSource source = SettingsSource::None;
};

const std::vector<OptionEntry>& optionEntries();

// The entry of a long or a one-letter name; nullptr for none.
const OptionEntry* findOption(const QString& name);

// Every long name, for the suggestion of a near one.
QStringList optionNames();

// The options as --help, the manual page and the completion list them.
struct OptionHelp {
    QString names;     // "--size", or "-h, --help"
    QString valueName; // empty for an option without a value
    QString help;
    QStringList choices = {}; // the words the option takes, which completion offers
};
QList<OptionHelp> renderOptionTable();

} // namespace vyuneta
