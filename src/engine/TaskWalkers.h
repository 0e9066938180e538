// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a thread of the plot engine goes through a part: it claims tasks of the part's steps
// until none are left and walks each one block by block, drawing the shapes its plan's pixel
// writer needs.

#include <functional>

namespace vyuneta {

struct EngineWorker;
struct PartJob;

// Draws tasks of the part on the calling thread until none are left or a stop is asked for.
// heartbeat, when given, is called after every block.
void walkTasks(EngineWorker& worker, PartJob& job, const std::function<void()>* heartbeat);

// Varying colours, once all threads have walked a numbered part: each newly numbered pixel gets
// the colour of its number, and the number goes back to 0. The threads share the list out.
void colourNewPixels(PartJob& job);

} // namespace vyuneta
