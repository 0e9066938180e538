#pragma once

#include <QString>

class QImage;

namespace vyuneta {

enum class PictureFormat { Bmp, Png, Jpeg };

// The file format a picture is written in, by the path's extension whatever its case: ".png"
// PNG, ".jpg" and ".jpeg" JPEG, anything else (no extension too) a Windows bitmap.
PictureFormat pictureFormatFor(const QString& path);

struct PictureWriteResult {
    bool ok = false;
    // Why the write failed, for the user; empty on success.
    QString error;
};

// Writes the image to the path in the format of its extension, all or nothing: on failure no
// new file is left behind and a file that was there before is left whole.
PictureWriteResult writePicture(const QImage& image, const QString& path);

} // namespace vyuneta
