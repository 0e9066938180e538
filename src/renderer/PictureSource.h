// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "curve/PictureSettings.h"

#include <QSize>
#include <QString>

#include <optional>

namespace vyuneta {

// What a PNG written by the window or the renderer says of the drawing in it.
struct PictureSource {
    PictureSettings settings;
    QSize size;
};

// Reads the settings and the size of the picture at the path, a name given as
// bytes (see FileName). Only a regular file is opened, so that a pipe is not waited on; every
// picture up to the renderer's largest size is read whole, beyond Qt's usual bound for images.
// A failure says why, for the user.
Outcome<PictureSource> readPictureSource(const QString& path);

} // namespace vyuneta
