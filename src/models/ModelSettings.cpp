// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ModelSettings.h"

#include "curve/ColourVariation.h"
#include "curve/NumberText.h"
#include "models/ModelRow.h"

#include <algorithm>
#include <cmath>

namespace vyuneta {

// Converts between a model's stored texts and the settings of a curve. Radii and pen distance are
// rounded and kept within their ranges on the way in, so applyModel gets usable numbers from
// whatever the fields hold, while the step, scale and step-count texts pass unchanged both ways.
// The sign of B carries the rolling side: rollingRadiusFromText splits it from the radius, and
// modelOf joins the two again.
int scrollValueFromText(const QString& text, SettingRange range) {
    const double value = roundHalfEven(numberFromText(text));
    if (std::isnan(value))
        return range.minimum;
    return static_cast<int>(std::clamp(value, double(range.minimum), double(range.maximum)));
}

RollingRadius rollingRadiusFromText(const QString& text) {
    const double value = numberFromText(text);
    // The sign bit is tested, not value < 0, so a value of -0.0 also counts as inside.
    if (!std::signbit(value))
        return {scrollValueFromText(text, rollingRadiusRange), Rolling::Outside};
    // With a range that allows it, -30.6 gives radius 31, rolling inside.
    const double radius = roundHalfEven(-value);
    return {static_cast<int>(std::clamp(radius, double(rollingRadiusRange.minimum),
                                        double(rollingRadiusRange.maximum))),
            Rolling::Inside};
}

void applyModel(const ModelRow& model, CurveSettings& settings) {
    settings.fixedRadius = scrollValueFromText(model.radiusA, fixedRadiusRange);
    const RollingRadius b = rollingRadiusFromText(model.radiusB);
    settings.rollingRadius = b.radius;
    settings.rolling = b.rolling;
    settings.penDistance = scrollValueFromText(model.distanceC, penDistanceRange);
    settings.paramStep = model.step;
    settings.scaleNumerator = model.scaleNumerator;
    settings.scaleDenominator = model.scaleDenominator;
    settings.stepCount = model.cycleCount;
}

// The spare stays empty here, as it belongs to a table row; ModelTable's appendModel and
// insertModel do not copy it.
ModelRow modelOf(const QString& name, const CurveSettings& settings) {
    ModelRow model;
    model.modelName = name;
    model.radiusA = QString::number(settings.fixedRadius);
    model.radiusB = rollingRadiusText(settings.rollingRadius, settings.rolling);
    model.distanceC = QString::number(settings.penDistance);
    model.step = settings.paramStep;
    model.scaleNumerator = settings.scaleNumerator;
    model.scaleDenominator = settings.scaleDenominator;
    model.cycleCount = settings.stepCount;
    return model;
}

} // namespace vyuneta
