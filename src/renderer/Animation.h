// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vyuneta {

class Progress;
struct RenderOptions;

// The step after which frame k of n shows the picture: k/n of all the steps, rounded down;
// the last frame shows them all.
std::int64_t frameStep(int frame, int frames, std::int64_t steps);

// Draws the curve of the options once and writes it as an animated GIF of the options' number
// of frames to their output file, all or nothing. Nothing on success, else why it failed.
Outcome<> writeAnimation(const RenderOptions& options, Progress* progress);

} // namespace vyuneta
