// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AvailableCores.h"

#include <QThread>

#include <algorithm>

#include <cerrno>

#include <sched.h>

namespace vyuneta {

int availableCores() {
    // The mask grows until the system takes it: a machine may have more processors than the
    // default set holds.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (set == nullptr)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int taken = sched_getaffinity(0, bytes, set);
        const int count = taken == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (taken == 0)
            return std::max(count, 1);
        if (errno != EINVAL)
            break;
    }
    return std::max(QThread::idealThreadCount(), 1);
}

} // namespace vyuneta
