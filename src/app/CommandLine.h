// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace vyuneta {

// Answers the program's command line before anything else starts: --help and --version print
// their text and give the exit status 0, anything else is refused with a message and status 2;
// after "--" every argument is refused as one that is not an option. Nothing: there are no
// arguments (or only "--"), and the window starts.
std::optional<int> answerCommandLine(int argc, const char* const argv[]);

} // namespace vyuneta
