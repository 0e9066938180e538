// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vyuneta {

class Progress;
struct RenderOptions;

// File names for the models' pictures, in their order, with the suffix: safe on every common
// file system (no separators, control or reserved characters, no reserved device names of
// Windows, no name made of dots, none over 200 bytes) and unlike each other and "index.png"
// even where letter case or the Unicode form of a name does not count.
QStringList galleryFileNames(const QStringList& modelNames, const QString& suffix);

// The font of the names on the contact sheet: a font with Cyrillic letters from the files the
// package installs, else the system's default font.
QFont galleryFont();

// The contact sheet: the thumbnails on a grid, each with its name under it.
QImage contactSheet(const QList<QImage>& thumbnails, const QStringList& names, const QFont& font);

// A picture scaled down to fit a thumbnail cell, its shape kept, the curve kept visible.
QImage galleryThumbnail(const QImage& picture, QRgb background);

// Draws every model of the options' data file into the gallery folder, with the options given
// (the position of --gallery standing for the model), and writes the contact sheet. It never
// replaces a file it did not write (with the options' force, regular files only) and never
// writes through a link in the folder: such a name takes the next free "-2", "-3" suffix. A
// progress line, where given, counts the models drawn. notes learns of the pictures written
// under another name than planned. A model's settings that are refused fail with the kind
// Refused, before anything is written.
Outcome<> writeGallery(const QStringList& arguments, const RenderOptions& options,
                       QStringList& notes, Progress* progress = nullptr);

} // namespace vyuneta
