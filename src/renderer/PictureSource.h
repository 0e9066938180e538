// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/PictureSettings.h"

#include <QSize>
#include <QString>

#include <optional>

namespace vyuneta {

// What a PNG written by the window or the renderer says of the drawing in it.
struct PictureSource {
    std::optional<PictureSettings> settings;
    QSize size;
    QString error; // why it could not be read, for the user, when settings is empty
};

// Reads the settings and the size of the picture at the path, a name given as
// bytes (see FileName). Only a regular file is opened, so that a pipe is not waited on; every
// picture up to the renderer's largest size is read whole, beyond Qt's usual bound for images.
PictureSource readPictureSource(const QString& path);

} // namespace vyuneta
