// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PlotSettings.h"

#include <QString>

#include <optional>

namespace vyuneta {

// Everything that decides the pixels of a drawn picture besides its size: the settings the plot
// reads, the pen width and the background colour.
struct PictureSettings {
    CurveSettings curve;
    int penWidth = 1;
    Colour background = white;
    // The background pixels are see-through (a choice of the renderer only).
    bool transparentBackground = false;

    friend bool operator==(const PictureSettings&, const PictureSettings&) = default;
};

// The key of the PNG text chunk that carries the settings of the picture.
inline constexpr char pictureSettingsKey[] = "Vyuneta";

// The settings as one line of "key=value" fields apart by blanks, the number texts exactly as
// typed, percent-encoded so that the line stays ASCII and survives readers that fold white space.
QString pictureSettingsText(const PictureSettings& settings);

// Reads the text back; keys that are missing keep their initial values, unknown keys are
// skipped so that later versions may add some. A failure's subject is the field that could not
// be read.
Outcome<PictureSettings> pictureSettingsFromText(const QString& text);

} // namespace vyuneta
