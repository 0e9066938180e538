// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace vyuneta {

// The program's manual page as the system has it installed.
class InstalledManual {
public:
    virtual ~InstalledManual() = default;

    // The page's source text (man's roff), or nothing where no page is installed or readable.
    virtual std::optional<QString> page() = 0;
};

} // namespace vyuneta
