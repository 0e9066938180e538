// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vyuneta {

// The manual page vyuneta-render(1) in Russian, as troff text; its list of options is the one
// --help shows.
QString renderManPage(const QString& version);

} // namespace vyuneta
