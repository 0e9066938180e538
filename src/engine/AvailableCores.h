// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// The processors this program may run on: those of its affinity mask (as taskset or a container
// limits it), not the machine's; at least 1.
int availableCores();

} // namespace vyuneta
