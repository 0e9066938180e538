// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Colour.h"
#include "curve/Failure.h"
#include "curve/PictureSettings.h"
#include "curve/PlotSettings.h"
#include "pictures/GifWriter.h"
#include "pictures/PaperLayout.h"
#include "pictures/PictureWriter.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vyuneta {

// What one run of the renderer draws and where the result goes. The curve settings are held as
// the window holds them, texts as typed, so that the renderer plots exactly what the window would.
struct RenderOptions {
    int width = 632;
    int height = 429;
    // The curve drawn last, over the sheet's earlier curves (--then), each drawn over the ones
    // before it.
    CurveSettings curve;
    int penWidth = 1;
    std::vector<SheetCurve> earlierCurves{};
    Colour background = white;
    // The pixels of the background colour become transparent (in a PNG or GIF).
    bool transparentBackground = false;
    GifOptions gif;
    bool printPoints = false;
    QString outputPath;                  // empty: no picture is written; "-": the standard output
    std::optional<PictureFormat> format; // by default the one of the file's extension, or PNG
    bool help = false;
    bool version = false;

    // The data file of --model, --list-models and --gallery; it is only ever read.
    QString modelsPath = QStringLiteral("Vyunet.dat");
    bool listModels = false;
    QString galleryDir;                            // empty: no gallery
    QString gallerySuffix = QStringLiteral("png"); // the gallery pictures' format
    bool force = false;                            // the gallery replaces regular files
    int animationFrames = 0;                       // 0: a still picture
    int frameDelay = 40;                           // milliseconds each frame shows
    bool quiet = false;                            // no progress on the terminal
    // The model of --model, whose name is the title of a vector picture.
    QString modelName;
    // Pens and paper of a vector picture.
    VectorOptions vector;
    bool marginGiven = false;
    bool fitGiven = false;
    bool orientationGiven = false;
};

// What decides the pixels, as a PNG carries it.
PictureSettings pictureSettingsOf(const RenderOptions& options);

// Where a gallery stands in the reading of the options: the position of --gallery takes the
// model of this row of the data file, as --model would.
struct GalleryModel {
    int row = 0;
};

// Whether the picture goes to the standard output.
bool writesToStandardOutput(const RenderOptions& options);
// The format the picture is written in.
PictureFormat outputFormat(const RenderOptions& options);
// What to tell the user when the picture's name leaves the format to the rule that any name
// not ending in a known extension is a bitmap; nothing when the name or --format chose it.
std::optional<QString> outputFormatNote(const RenderOptions& options);

} // namespace vyuneta
