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

// The largest step count: 2^53, the last count up to which every step number is a whole double,
// so that the curve's parameter is still followed step by step. A larger count (an infinite
// one, from "9e999") draws no further: some three centuries at a billion steps a second.
inline constexpr double maxStepCount = 9007199254740992.0;

// The models the window's table and the model file hold.
inline constexpr int maxModelCount = 201;

// The largest picture side the renderer draws: a 16384 x 16384 picture takes 1 GB in memory,
// and its file as much again while it is written.
inline constexpr int maxRenderSide = 16384;

} // namespace vyuneta
