// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vyuneta {

// The whole numbers a setting can take, both ends included: the window's scroll bars are set to
// these ranges, and pictures, models and the renderer's options are held to them.
struct SettingRange {
    int minimum = 0;
    int maximum = 0;

    constexpr bool contains(int value) const { return value >= minimum && value <= maximum; }
};

inline constexpr SettingRange fixedRadiusRange{1, 500};   // A
inline constexpr SettingRange rollingRadiusRange{0, 500}; // B
inline constexpr SettingRange penDistanceRange{0, 500};   // C
inline constexpr SettingRange colourBarRange{1, 100};     // each of the three colour bars
inline constexpr SettingRange penWidthRange{1, 9};        // in pixels, one digit

} // namespace vyuneta
