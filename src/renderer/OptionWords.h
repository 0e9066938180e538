// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The readers of the renderer's option values: each takes the word given to an option and
// gives the value it means, or a refusal that names the option. Every number among them is
// read by exactNumber(), with a decimal point or comma alike.

#include "curve/Colour.h"
#include "curve/Failure.h"
#include "curve/SettingRanges.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace vyuneta {

// «text», as the messages quote what the user wrote, in the marks of the reader's language.
QString quoted(const QString& text);

// "a, b или c".
QString listed(const QStringList& words);

// The refusal of the option's value, the message naming the option.
Failure refusal(const QString& option, const QString& message);

// A whole number in [low, high]; what names the value in the message.
Outcome<int> wholeNumber(const QString& option, const QString& text, int low, int high,
                         const QString& what);
Outcome<int> wholeNumber(const QString& option, const QString& text, SettingRange range,
                         const QString& what);

// Text for a box that the plot reads as a number. It goes to the plot as it is, so it must be
// a finite number that the plot's own lenient reading takes whole.
Outcome<QString> plotNumber(const QString& option, const QString& text);

// A number of millimetres, zero or more.
Outcome<double> millimetres(const QString& option, const QString& text);

// The text cut at the separator into exactly count parts; form says what is expected.
Outcome<QStringList> parts(const QString& option, const QString& text, QChar separator, int count,
                           const QString& form);

// RRGGBB, with or without a leading #.
Outcome<Colour> colourValue(const QString& option, const QString& text);

} // namespace vyuneta
