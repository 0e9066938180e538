// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace vyuneta {

// Runs a last task when the program ends through exit() while the object lives, as it does when
// its connection to the X server breaks (an ssh -X connection dropped, a VNC or X server ended):
// Qt then calls exit(1) at once, and no window is closed. The task may use no dialog, as no
// display is left. One object at a time; its destructor disarms it.
class ModelsAtExit final {
public:
    explicit ModelsAtExit(std::function<void()> task);
    ~ModelsAtExit();
    ModelsAtExit(const ModelsAtExit&) = delete;
    ModelsAtExit& operator=(const ModelsAtExit&) = delete;
};

} // namespace vyuneta
