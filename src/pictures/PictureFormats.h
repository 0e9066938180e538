// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace vyuneta {

enum class PictureFormat { Bmp, Png, Jpeg, Gif, Wmf, Svg, Pdf, Hpgl };

// What the program knows of one picture format. Every place that names the formats (the
// writer's choice by extension, the renderer's -o, --format and --gallery-format with their help,
// completion and manual page, and the window's save chooser) reads pictureFormats().
struct PictureFormatEntry {
    PictureFormat format;
    const char* name;                        // as --format takes it and its help names it
    std::span<const char* const> extensions; // lower case, the first one a chooser adds
    bool vector;                             // drawn from the plot's shapes, not its pixels
    const char* chooserLabel;                // the save chooser's type
    int chooserPosition;                     // its place in the chooser's list, from 0
    bool gallery;                            // the gallery may draw its pictures in it
    bool plotterOptions;                     // --pens, --paper and --margin apply
};

// In the order the renderer's help names them.
std::span<const PictureFormatEntry> pictureFormats();

const PictureFormatEntry& pictureFormatEntry(PictureFormat format);

// The format whose name or one of whose extensions the word is, whatever its case.
std::optional<PictureFormat> pictureFormatNamed(const QString& word);

// Every word --format takes: each format's name and extensions, in the table's order.
QStringList pictureFormatWords();

// Every extension of the formats (minus the bitmap's, which any other name gets as well) or of
// those a gallery draws, in the table's order.
QStringList pictureExtensions();
QStringList galleryExtensions();

} // namespace vyuneta
