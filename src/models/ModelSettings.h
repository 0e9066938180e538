#pragma once

#include "curve/PlotSettings.h"

namespace vyuneta {

struct ModelRow;

// The ranges of the three radius scroll bars, Slider1 to Slider3.
struct ScrollRange {
    int minimum = 0;
    int maximum = 0;
};
inline constexpr ScrollRange fixedRadiusRange{1, 500};
inline constexpr ScrollRange rollingRadiusRange{0, 500};
inline constexpr ScrollRange penDistanceRange{0, 500};

// A scroll bar value from a stored text. The program writes whole numbers within range; a file
// edited by hand may hold anything, which is read leniently, rounded and kept within range.
int scrollValueFromText(const QString& text, ScrollRange range);

// What choosing a model sets: the three radii and the texts of the step, scale and step-count
// boxes. Everything else (style, colours, pen, timed drawing) stays as it is.
void applyModel(const ModelRow& model, PlotControls& controls);

} // namespace vyuneta
