// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// How long work may run before the program shows that it is busy: the busy cursor, the progress
// and Escape's hint in the window's title, the box of a picture being saved. Shorter work would
// only flicker.
inline constexpr double busyDelay = 0.5; // seconds

} // namespace vyuneta
