// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace vyuneta {

// Reads the number a text box holds, leniently: blanks, tabs and line feeds are ignored
// wherever they stand; an optional sign, digits with "." as the decimal point (whatever the
// locale) and an optional exponent are taken; reading stops at the first other character.
// Text without a leading number reads as 0.
double numberFromText(const QString& text);

} // namespace vyuneta
