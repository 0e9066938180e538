#pragma once

#include "curve/Colour.h"

#include <optional>

namespace vyuneta {

// The standard dialogs the window asks the user through; tests answer them with fakes.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The colour chooser, opened on the current colour; nothing when the user cancels.
    virtual std::optional<Colour> chooseColour(Colour current) = 0;
};

} // namespace vyuneta
