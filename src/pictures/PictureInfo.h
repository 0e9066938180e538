// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace vyuneta {

struct PictureSettings;

// What a vector picture says about itself to the programs that open it: the SVG's title and
// description, the PDF's document information and metadata.
struct PictureInfo {
    QString title;       // the model's name, or the curve's settings in short
    QString description; // the settings that drew the picture, as a PNG carries them
    QString producer;    // the program and its version
    QDateTime created;   // when the picture was drawn; none: left out
    // The background is left unpainted, as the pixels of a PNG drawn with it are transparent.
    bool transparentBackground = false;
};

// The information of a picture drawn with the settings; the model's name, where it is one, is
// the title.
PictureInfo pictureInfo(const PictureSettings& settings, const QString& modelName,
                        const QDateTime& created);

// When a picture is drawn: the time SOURCE_DATE_EPOCH gives in seconds where it is set, as
// reproducible builds and byte-for-byte comparisons of two programs' files ask, else now.
QDateTime pictureCreationTime();

} // namespace vyuneta
