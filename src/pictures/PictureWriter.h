// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "pictures/GifWriter.h"
#include "pictures/PaperLayout.h"
#include "pictures/PictureFormats.h"
#include "pictures/PictureInfo.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QImage;

namespace vyuneta {

class VectorDrawing;
struct PictureSettings;

// The resolution every picture file states, 96 dots per inch (3780 per metre), whichever
// program or screen drew it: the PDF's page and an SVG's pixels have it by definition, and a
// 640-pixel picture is then the same size in every reader.
constexpr int pictureDotsPerMetre = 3780;

// The file format a picture is written in, by the path's extension whatever its case (see
// pictureFormats()); anything else, no extension too, is a Windows bitmap.
PictureFormat pictureFormatFor(const QString& path);

// SVG, PDF and HPGL draw the picture's shapes rather than its pixels.
bool isVectorFormat(PictureFormat format);

// Gives a picture to be written as a PNG the settings that drew it, in its text chunk
// (pictureSettingsKey), so that it can be drawn again; in any other format it stays as it is.
void attachPictureSettings(QImage& picture, PictureFormat format, const PictureSettings& settings);

// The bytes of the picture's file in the format, at the resolution above whatever the image
// says. The GIF options apply to a GIF only. The vector formats encode the drawing of the image,
// which must then be given, with the information about the picture, laid out by the vector
// options. A failure's text is the reason, to follow the name of the file.
Outcome<QByteArray> encodePicture(const QImage& image, PictureFormat format,
                                  const GifOptions& gif = {},
                                  const VectorDrawing* drawing = nullptr,
                                  const PictureInfo& info = {}, const VectorOptions& vector = {});

// Why the picture file at the path could not be written, in the words the user reads.
QString pictureWriteError(const QString& path, const QString& reason);

// Puts the encoded bytes of a picture in place at the path, all or nothing (see SafeFile). A
// failure's subject is the path, its text the sentence of pictureWriteError().
Outcome<> writePictureFile(const QString& path, const QByteArray& bytes);

// Writes the image to the path in the given format, by default the one of its extension, all or
// nothing: on failure no new file is left behind and a file that was there before is left byte
// for byte (see SafeFile for pipes, devices and links).
Outcome<> writePicture(const QImage& image, const QString& path, const GifOptions& gif = {},
                       const VectorDrawing* drawing = nullptr,
                       std::optional<PictureFormat> format = std::nullopt,
                       const PictureInfo& info = {}, const VectorOptions& vector = {});

} // namespace vyuneta
