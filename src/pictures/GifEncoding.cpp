// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/GifEncoding.h"

#include "curve/Words.h"

#include <QIODevice>

namespace vyuneta {

// Adapts giflib to Qt: encoded bytes go to the QIODevice in UserData, colours become a map that
// frees itself, and error codes become texts for the user. The device's own count is returned, so
// a short or failed write shows as a number other than length.
int gifDeviceWrite(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return static_cast<int>(device->write(reinterpret_cast<const char*>(bytes), length));
}

int gifMapSize(int entries) {
    int size = 2;
    // 5 entries give 8; 0 or 1 still give 2.
    while (size < entries)
        size *= 2;
    return size;
}

GifColourMap gifColourMap(const std::vector<QRgb>& colours, int size) {
    GifColourMap map(GifMakeMapObject(size, nullptr), &GifFreeMapObject);
    if (!map)
        return map;
    // Colours beyond size are dropped.
    for (std::size_t i = 0; i < colours.size() && i < static_cast<std::size_t>(size); ++i) {
        const QRgb c = colours[i];
        map->Colors[i] =
            GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                         static_cast<GifByteType>(qBlue(c))};
    }
    return map;
}

QString gifReason(int error) {
    if (error == E_GIF_ERR_WRITE_FAILED)
        return Words::tr("ошибка записи");
    if (error == E_GIF_ERR_NOT_ENOUGH_MEM)
        return Words::tr("не хватает памяти");
    // GifErrorString returns null for a code it does not know.
    const char* text = GifErrorString(error);
    return Words::tr("ошибка GIF: %1").arg(QString::fromLatin1(text ? text : "?"));
}

} // namespace vyuneta
