#pragma once

#include "curve/Colour.h"
#include "curve/ColourVariation.h"

#include <QString>

#include <array>
#include <cstdint>

namespace vyuneta {

enum class DrawStyle { Lines = 1, Points = 2, Circles = 3 };

// What the plot routine reads from the window's controls: scroll bar values, the texts of the
// boxes as typed, the selected options, the curve swatch and the colour-mode flag.
struct PlotControls {
    int slider1 = 1;       // radius A of the fixed circle
    int slider2 = 0;       // radius B of the rolling circle
    int slider3 = 0;       // pen distance C
    QString text4 = "0.5"; // step of the curve parameter
    QString text5 = "1";   // scale numerator
    QString text6 = "1";   // scale denominator
    QString text7 = "1";   // circle radius
    QString text8 = "200"; // number of steps
    QString text2 = "5";   // seconds of a timed plot
    DrawStyle style = DrawStyle::Lines;
    Colour picture1 = black; // curve colour
    bool check1 = false;     // timed plot
    ColourMode variationMode = ColourMode::OneColour;
    std::array<int, 3> hscroll1{1, 1, 1}; // red, green and blue colour bars
};

// The values a plot reads at its start.
struct PlotSettings {
    std::int16_t fixedRadius = 0;
    std::int16_t rollingRadius = 0;
    std::int16_t penDistance = 0;
    double paramStep = 0;
    double scaleFactor = 1;
    DrawStyle drawStyle = DrawStyle::Lines;
    double circleRadius = 0;
    Colour curveColour = black;
    double stepCount = 0;
};

} // namespace vyuneta
