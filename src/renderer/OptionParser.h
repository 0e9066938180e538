// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "renderer/OptionTable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vyuneta {

// One option as read from the command line: its entry, the name it was given by, its value
// as written and what the value does.
struct ReadOption {
    const OptionEntry* entry = nullptr;
    QString name;
    QString value;
    Assignment assign;
};

// Reads the renderer's arguments into options and values, in their order: "--name value",
// "--name=value" or a flag, up to "--". Only the words are read here; no file is opened.
Outcome<std::vector<ReadOption>> readOptionWords(const QStringList& arguments);

} // namespace vyuneta
