// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PlotSettings.h"

#include "curve/CurveGeometry.h"
#include "curve/NumberText.h"

namespace vyuneta {

void readPlotSettings(const CurveSettings& settings, PlotSettings& read) {
    read.fixedRadius = static_cast<std::int16_t>(settings.fixedRadius);
    read.rollingRadius = static_cast<std::int16_t>(settings.rollingRadius);
    read.penDistance = static_cast<std::int16_t>(settings.penDistance);
    read.paramStep = numberFromText(settings.paramStep);
    read.scaleFactor = plotScale(numberFromText(settings.scaleNumerator),
                                 numberFromText(settings.scaleDenominator));
    read.drawStyle = settings.drawStyle;
    if (read.drawStyle == DrawStyle::Circles)
        read.circleRadius = numberFromText(settings.circleRadius);
    read.curveColour = settings.curveColour;
    read.stepCount = settings.timed ? 1 : numberFromText(settings.stepCount);
}

double timedPlotSeconds(const CurveSettings& settings) {
    return numberFromText(settings.timedSeconds);
}

} // namespace vyuneta
