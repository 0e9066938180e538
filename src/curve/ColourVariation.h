// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"

namespace vyuneta {

// Whether the plot colours every step by the sine rule or draws in the one curve colour.
enum class ColourMode { OneColour, Variations };

// Level 0..255 of one channel at parameter t for a colour bar at barValue (1..100).
double channelLevel(double t, int barValue);

// The colour of three channel levels, each rounded to the nearest whole number, halves to even.
Colour variationColour(double red, double green, double blue);

// Nearest whole number, halves to the even neighbour.
double roundHalfEven(double value);

} // namespace vyuneta
