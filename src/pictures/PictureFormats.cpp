// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureFormats.h"

#include <array>

namespace vyuneta {

namespace {

// These arrays must outlive the table, whose spans point into them. Keep the words in lower case:
// the searches lower the word they are given, not the table's.
constexpr std::array<const char*, 1> png{"png"};
constexpr std::array<const char*, 2> jpeg{"jpg", "jpeg"};
constexpr std::array<const char*, 1> gif{"gif"};
constexpr std::array<const char*, 1> wmf{"wmf"};
constexpr std::array<const char*, 1> bmp{"bmp"};
constexpr std::array<const char*, 1> svg{"svg"};
constexpr std::array<const char*, 1> pdf{"pdf"};
constexpr std::array<const char*, 2> hpgl{"hpgl", "plt"};

// The chooser lists the four types the program has always stored first.
constexpr std::array<PictureFormatEntry, 8> entries{{
    {PictureFormat::Png, "png", png, false, "Рисунок PNG", 4, true, false},
    {PictureFormat::Jpeg, "jpeg", jpeg, false, "JPEG Filter", 0, true, false},
    {PictureFormat::Gif, "gif", gif, false, "Формат GIF", 1, true, false},
    {PictureFormat::Wmf, "wmf", wmf, false, "Метафайлы", 3, true, false},
    {PictureFormat::Bmp, "bmp", bmp, false, "Точечный рисунок Windows", 2, true, false},
    {PictureFormat::Svg, "svg", svg, true, "Векторный рисунок SVG", 5, false, true},
    {PictureFormat::Pdf, "pdf", pdf, true, "Документ PDF", 6, false, true},
    {PictureFormat::Hpgl, "hpgl", hpgl, true, "Рисунок для плоттера HPGL", 7, false, true},
}};

} // namespace

// The span views the static table, so it stays valid for the whole run. Its order is not the
// chooser's, which chooserPosition gives separately: PNG is first here and at 4 there.
std::span<const PictureFormatEntry> pictureFormats() {
    return entries;
}

// The reference is to the static table and may be kept.
const PictureFormatEntry& pictureFormatEntry(PictureFormat format) {
    for (const PictureFormatEntry& entry : entries)
        if (entry.format == format)
            return entry;
    return entries.back(); // not reached: every format has its entry
}

// "PLT" becomes "plt" and matches the second extension of HPGL. Nothing is trimmed, so ".png" with
// its dot finds no format.
std::optional<PictureFormat> pictureFormatNamed(const QString& word) {
    const QString lower = word.toLower();
    for (const PictureFormatEntry& entry : entries) {
        if (lower == QLatin1String(entry.name))
            return entry.format;
        for (const char* extension : entry.extensions)
            if (lower == QLatin1String(extension))
                return entry.format;
    }
    return std::nullopt;
}

QStringList pictureFormatWords() {
    QStringList words;
    for (const PictureFormatEntry& entry : entries) {
        words.append(QString::fromLatin1(entry.name));
        // A name is often an extension as well, and is listed once: JPEG adds "jpeg" as its name
        // and then only "jpg".
        for (const char* extension : entry.extensions)
            if (!words.contains(QLatin1String(extension)))
                words.append(QString::fromLatin1(extension));
    }
    return words;
}

// No check for repeats is needed here, as no two formats share an extension.
QStringList pictureExtensions() {
    QStringList extensions;
    for (const PictureFormatEntry& entry : entries)
        if (entry.format != PictureFormat::Bmp)
            for (const char* extension : entry.extensions)
                extensions.append(QString::fromLatin1(extension));
    return extensions;
}

// Unlike pictureExtensions() this keeps "bmp", since the bitmap's entry has its gallery flag set;
// the three vector formats drop out.
QStringList galleryExtensions() {
    QStringList extensions;
    for (const PictureFormatEntry& entry : entries)
        if (entry.gallery)
            for (const char* extension : entry.extensions)
                extensions.append(QString::fromLatin1(extension));
    return extensions;
}

} // namespace vyuneta
