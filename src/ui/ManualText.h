// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// A manual page's roff, as man(7) macros write it, made into HTML for the help window: the
// title, section headings, paragraphs, tagged paragraphs, bold and italic words and the
// escapes the program's pages use. Requests it does not know are left out, their text kept.
QString manualHtml(const QString& roff);

} // namespace vyuneta
