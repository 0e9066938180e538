// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve/PlotSettings.h"

#include "curve/CurveGeometry.h"
#include "curve/NumberText.h"

namespace vyuneta {

// The minus is put before the digits as text, since an int has no negative zero: an inside radius
// of 0 must give "-0" to differ from the outside "0". The radius is expected not to be negative.
QString rollingRadiusText(int radius, Rolling rolling) {
    const QString number = QString::number(radius);
    return rolling == Rolling::Inside ? QStringLiteral("-") + number : number;
}

void readPlotSettings(const CurveSettings& settings, PlotSettings& read, double& timedSeconds) {
    const double step = numberFromText(settings.paramStep);
    const double numerator = numberFromText(settings.scaleNumerator);
    const double denominator = numberFromText(settings.scaleDenominator);
    const bool circles = settings.drawStyle == DrawStyle::Circles;
    // Outside the circles style this hands back the value already in read, so the caller's object
    // must be initialised.
    const double circleRadius = circles ? numberFromText(settings.circleRadius) : read.circleRadius;
    // With 1 the counter takes 0 and 1, hence two steps a pass; the typed count is not read.
    const double stepCount = settings.timed ? 1 : numberFromText(settings.stepCount);
    timedSeconds = numberFromText(settings.timedSeconds);

    // The ranges end at 500, well within 16 bits; 40000 would wrap to -25536.
    read.fixedRadius = static_cast<std::int16_t>(settings.fixedRadius);
    read.rollingRadius = static_cast<std::int16_t>(settings.rollingRadius);
    read.penDistance = static_cast<std::int16_t>(settings.penDistance);
    read.rolling = settings.rolling;
    read.paramStep = step;
    read.scaleFactor = plotScale(numerator, denominator);
    read.drawStyle = settings.drawStyle;
    read.circleRadius = circleRadius;
    read.curveColour = settings.curveColour;
    read.stepCount = stepCount;
}

} // namespace vyuneta
