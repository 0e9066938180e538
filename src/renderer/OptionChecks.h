// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PlotSettings.h"

#include <QCoreApplication>
#include <QString>

#include <array>

namespace vyuneta {

struct RenderOptions;

// A text of the settings that the plot reads as a number, and the option that sets it.
struct NumberSetting {
    QString CurveSettings::*text;
    const char* option;
    const char* what; // what the number is, in the messages (Words::tr() translates it)
};

inline const std::array<NumberSetting, 5> numberSettings{{
    {&CurveSettings::paramStep, "--step", QT_TRANSLATE_NOOP("Words", "шаг")},
    {&CurveSettings::scaleNumerator, "--scale", QT_TRANSLATE_NOOP("Words", "масштаб")},
    {&CurveSettings::scaleDenominator, "--scale", QT_TRANSLATE_NOOP("Words", "масштаб")},
    {&CurveSettings::circleRadius, "--circle-radius",
     QT_TRANSLATE_NOOP("Words", "радиус окружностей")},
    {&CurveSettings::stepCount, "--steps", QT_TRANSLATE_NOOP("Words", "число шагов")},
}};

// Where each of those texts last came from: the option that set it, and what it read them
// from when it read a file (empty for a value on the command line itself).
struct NumberOrigins {
    std::array<QString, numberSettings.size()> option;
    std::array<QString, numberSettings.size()> source;
};

// The numbers of the settings, from every source: a model or a picture may hold any text, and
// an infinite step count, say, would draw for ever.
Outcome<> checkNumbers(const CurveSettings& curve, const NumberOrigins& origins);

// The options that do not go together, or not without another (see the table in the source).
Outcome<> checkCombinations(const RenderOptions& options);

} // namespace vyuneta
