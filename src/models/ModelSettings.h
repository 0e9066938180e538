// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PlotSettings.h"
#include "curve/SettingRanges.h"

namespace vyuneta {

struct ModelRow;

// A scroll bar value from a stored text. The program writes whole numbers within range; a file
// edited by hand may hold anything, which is read leniently, rounded and kept within range.
int scrollValueFromText(const QString& text, SettingRange range);

// A stored B: the radius, and whether the circle rolls inside. The program writes the inside
// curve's B as a negative whole number (rollingRadiusText); a B that is not negative, as in
// every file of older versions, is the outside curve's, read exactly as before.
struct RollingRadius {
    int radius = 0;
    Rolling rolling = Rolling::Outside;
};
RollingRadius rollingRadiusFromText(const QString& text);

// What choosing a model sets: the three radii, whether the circle rolls inside and the texts of
// the step, scale and step-count boxes. Everything else (style, colours, pen, timed drawing)
// stays as it is.
void applyModel(const ModelRow& model, CurveSettings& settings);

// The model of the settings under the name: what applyModel sets, as texts.
ModelRow modelOf(const QString& name, const CurveSettings& settings);

} // namespace vyuneta
