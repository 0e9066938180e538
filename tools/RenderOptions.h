#pragma once

#include "curve/Colour.h"
#include "curve/PlotSettings.h"
#include "pictures/GifWriter.h"
#include "pictures/PictureWriter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vyuneta {

// What one run of the renderer draws and where the result goes. The curve settings are held as
// the window's controls hold them, so that the renderer plots exactly what the window would.
struct RenderOptions {
    int width = 632;
    int height = 429;
    PlotControls controls;
    int penWidth = 1;
    Colour background = white;
    // The pixels of the background colour become transparent (in a PNG or GIF).
    bool transparentBackground = false;
    GifOptions gif;
    bool printPoints = false;
    QString outputPath;                  // empty: no picture is written; "-": the standard output
    std::optional<PictureFormat> format; // by default the one of the file's extension, or PNG
    bool help = false;
};

struct RenderOptionsError {
    QString option;  // the option at fault, as written on the command line
    QString message; // a sentence for the user that names the option
};

struct RenderOptionsResult {
    std::optional<RenderOptions> options;
    RenderOptionsError error; // set when options is empty
};

// Reads the renderer's options (the arguments after the program name). Values outside the
// ranges the window's controls allow, and text that is not a number where one is needed, are
// rejected rather than read leniently.
RenderOptionsResult parseRenderOptions(const QStringList& arguments);

// The largest picture side the renderer draws: a 16384 x 16384 picture takes 1 GB in memory,
// and its file as much again while it is written.
constexpr int maxRenderSide = 16384;

// Whether the picture goes to the standard output.
bool writesToStandardOutput(const RenderOptions& options);
// The format the picture is written in.
PictureFormat outputFormat(const RenderOptions& options);

// The text of --help.
QString renderUsage();

} // namespace vyuneta
