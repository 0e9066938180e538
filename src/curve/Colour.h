// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace vyuneta {

// A 24-bit colour held as red + 256 * green + 65536 * blue, each channel 0..255.
struct Colour {
    std::uint32_t value = 0;

    static constexpr Colour fromRgb(int red, int green, int blue) {
        // Channels are not clamped or masked: a red of 256 would spill into green. For example,
        // (1, 2, 3) gives 1 + 512 + 196608 = 197121.
        return Colour{static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                      (static_cast<std::uint32_t>(blue) << 16)};
    }
    constexpr int red() const { return static_cast<int>(value & 0xffu); }
    // The mask drops blue, which the shift leaves above green's eight bits.
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xffu); }
    constexpr int blue() const { return static_cast<int>((value >> 16) & 0xffu); }

    friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour black = Colour::fromRgb(0, 0, 0);
inline constexpr Colour white = Colour::fromRgb(255, 255, 255);

} // namespace vyuneta
