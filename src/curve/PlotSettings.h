// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"
#include "curve/ColourVariation.h"
#include "curve/CurveGeometry.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vyuneta {

enum class DrawStyle { Lines = 1, Points = 2, Circles = 3 };

// Everything a plot is drawn from, as the user set it: the three radii, the texts of the number
// boxes exactly as typed (a plot reads their numbers when it starts), the style, the colours and
// whether the plot is timed. The window fills it from its controls in one place; models, picture
// files and the renderer's options map onto it.
struct CurveSettings {
    int fixedRadius = 1;   // A
    int rollingRadius = 0; // B
    int penDistance = 0;   // C
    Rolling rolling = Rolling::Outside;
    QString paramStep = QStringLiteral("0.5");
    QString scaleNumerator = QStringLiteral("1");
    QString scaleDenominator = QStringLiteral("1");
    QString circleRadius = QStringLiteral("1");
    QString stepCount = QStringLiteral("200");
    DrawStyle drawStyle = DrawStyle::Lines;
    Colour curveColour = black;
    ColourMode variationMode = ColourMode::OneColour;
    std::array<int, 3> colourBars{1, 1, 1}; // red, green and blue
    bool timed = false;
    QString timedSeconds = QStringLiteral("5");

    friend bool operator==(const CurveSettings&, const CurveSettings&) = default;
};

// B as the program writes it where it is stored as text: the inside curve's as a negative
// whole number ("-36", "-0" for B = 0), so that the outside curve's text stays as it always was.
QString rollingRadiusText(int radius, Rolling rolling);

// The numbers a plot reads from its settings at its start.
struct PlotSettings {
    std::int16_t fixedRadius = 0;
    std::int16_t rollingRadius = 0;
    std::int16_t penDistance = 0;
    Rolling rolling = Rolling::Outside;
    double paramStep = 0;
    double scaleFactor = 1;
    DrawStyle drawStyle = DrawStyle::Lines;
    double circleRadius = 0;
    Colour curveColour = black;
    double stepCount = 0;
};

// Reads the numbers of the texts as a plot does at its start, the one place where they are read:
// into the settings of the last plot, every field overwritten but the circle radius, which is
// read in the circles style only (a timed plot counts 1 step a pass, in passes of two steps);
// and the seconds a timed plot runs, which cannot change while it runs.
void readPlotSettings(const CurveSettings& settings, PlotSettings& read, double& timedSeconds);

} // namespace vyuneta
