// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class QString;

namespace vyuneta {

// Reads the number a text box holds, leniently: blanks, tabs and line feeds are ignored
// wherever they stand; an optional sign, digits with "." or "," as the decimal point
// (whatever the locale) and an optional exponent are taken; reading stops at the first other
// character, a second decimal point among them ("1,5,3" reads as 1.5, "1.000,5" as 1). Text
// without a leading number reads as 0.
double numberFromText(const QString& text);

// Reads a text that is one finite number and nothing else, strictly: an optional sign, digits
// with "." or "," as the decimal point and an optional exponent, with blanks only around it.
// Every number of the renderer's options is read by it.
std::optional<double> exactNumber(const QString& text);

} // namespace vyuneta
