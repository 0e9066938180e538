// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace vyuneta {

// The columns --help fills when it does not go to a terminal.
constexpr int defaultHelpColumns = 80;

// The text of --help, every line at most `columns` characters wide (at least 40 are used): the
// option names, then their help in a column of its own, wrapped between words.
QString renderUsage(int columns = defaultHelpColumns);

// The words of the text on lines of at most `width` characters; a word longer than that stands
// alone on its line.
QStringList wrapWords(const QString& text, int width);

} // namespace vyuneta
