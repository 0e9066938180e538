#pragma once

#include "pictures/GifWriter.h"

#include <QString>

class QImage;

namespace vyuneta {

enum class PictureFormat { Bmp, Png, Jpeg, Gif, Wmf };

// The file format a picture is written in, by the path's extension whatever its case: ".png"
// PNG, ".jpg" and ".jpeg" JPEG, ".gif" GIF, ".wmf" a Windows metafile, anything else (no
// extension too) a Windows bitmap.
PictureFormat pictureFormatFor(const QString& path);

struct PictureWriteResult {
    bool ok = false;
    // Why the write failed, for the user; empty on success.
    QString error;
};

// Writes the image to the path in the format of its extension, all or nothing: on failure no
// new file is left behind and a file that was there before is left whole. The GIF options
// apply to a GIF only.
PictureWriteResult writePicture(const QImage& image, const QString& path,
                                const GifOptions& gif = {});

} // namespace vyuneta
