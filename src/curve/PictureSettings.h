// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PlotSettings.h"

#include <QString>

#include <optional>
#include <vector>

namespace vyuneta {

// A curve of a sheet drawn before the picture's last one: its settings and its pen width.
struct SheetCurve {
    CurveSettings curve;
    int penWidth = 1;

    friend bool operator==(const SheetCurve&, const SheetCurve&) = default;
};

// Everything that decides the pixels of a drawn picture besides its size: the settings the plot
// reads, the pen width and the background colour; for a sheet of several curves, each drawn
// over the ones before it, also the curves before the last.
struct PictureSettings {
    CurveSettings curve; // the last curve drawn, over all the others
    int penWidth = 1;
    Colour background = white;
    // The background pixels are see-through (a choice of the renderer only).
    bool transparentBackground = false;
    // The sheet's earlier curves, first drawn first; empty for a picture of one curve.
    std::vector<SheetCurve> earlierCurves{};

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

// The key of the PNG text chunk that carries the settings of the picture.
inline constexpr char pictureSettingsKey[] = "Vyuneta";

// The settings as one line of "key=value" fields apart by blanks, the number texts exactly as
// typed, percent-encoded so that the line stays ASCII and survives readers that fold white space.
// The inside curve has its B negative in "radii", which older versions refuse rather than draw
// the outside one; each earlier curve of a sheet comes first with its own fields, ended by a
// field "then" (no "=", which older versions refuse too).
QString pictureSettingsText(const PictureSettings& settings);

// Reads the text back; keys that are missing keep their initial values, unknown keys are
// skipped so that later versions may add some. A failure's subject is the field that could not
// be read.
Outcome<PictureSettings> pictureSettingsFromText(const QString& text);

} // namespace vyuneta
