// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// The manual page vyuneta-render(1) in the language of the translation loaded (Russian without
// one), as troff text, dated DATE (YYYY-MM-DD); its list of options is the one --help shows.
QString renderManPage(const QString& version, const QString& date);

} // namespace vyuneta
