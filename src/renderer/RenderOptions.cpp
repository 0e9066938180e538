// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/RenderOptions.h"

#include "curve/Words.h"
#include "renderer/OptionWords.h"

#include <QFileInfo>

namespace vyuneta {

// Answers questions about parsed options without changing them: what decides the pixels, where the
// picture goes, in which format, and whether the user should hear that the format was a fallback.
// The note relies on the same extension rule as the format itself, so the two agree.
PictureSettings pictureSettingsOf(const RenderOptions& options) {
    return {options.curve, options.penWidth, options.background, options.transparentBackground,
            options.earlierCurves};
}

bool writesToStandardOutput(const RenderOptions& options) {
    return options.outputPath == u"-";
}

PictureFormat outputFormat(const RenderOptions& options) {
    if (options.format)
        return *options.format;
    return writesToStandardOutput(options) ? PictureFormat::Png
                                           : pictureFormatFor(options.outputPath);
}

std::optional<QString> outputFormatNote(const RenderOptions& options) {
    // Only a bitmap picked by the file's name can be the fallback, so every other case leaves
    // early.
    if (options.format || options.outputPath.isEmpty() || writesToStandardOutput(options) ||
        pictureFormatFor(options.outputPath) != PictureFormat::Bmp)
        return std::nullopt;
    const QString suffix = QFileInfo(options.outputPath).suffix();
    // A name such as a.BMP asked for a bitmap, whatever its case.
    if (suffix.compare(QStringLiteral("bmp"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (suffix.isEmpty())
        return Words::tr("у имени %1 нет расширения: записан BMP")
            .arg(quoted(QFileInfo(options.outputPath).fileName()));
    // suffix() is the part after the last dot, without it, so a.b.xyz is reported as ".xyz".
    return Words::tr("расширение %1 не знакомо: записан BMP").arg(quoted(u'.' + suffix));
}

} // namespace vyuneta
