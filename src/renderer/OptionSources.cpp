// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/OptionSources.h"

#include "curve/SettingRanges.h"
#include "curve/Words.h"
#include "models/ModelSettings.h"
#include "renderer/ModelSource.h"
#include "renderer/OptionChecks.h"
#include "renderer/OptionWords.h"
#include "renderer/PictureSource.h"
#include "renderer/RenderOptions.h"

#include <QDir>

#include <algorithm>

namespace vyuneta {

namespace {

// Replaces the curve as a whole, so whatever options before the picture set in it is gone, and
// those after it change the picture's values.
void applyPictureSettings(RenderOptions& o, const PictureSettings& s) {
    o.curve = s.curve;
    o.penWidth = s.penWidth;
    o.earlierCurves = s.earlierCurves;
    o.background = s.background;
    o.transparentBackground = s.transparentBackground;
    // An index chosen before the picture is kept; 255 is filled in only where none was set.
    if (s.transparentBackground && !o.gif.transparentIndex)
        o.gif.transparentIndex = 255;
}

QString modelOrigin(const QString& name) {
    return Words::tr("модели %1").arg(quoted(name));
}

// Each returns what it read the settings from, as the messages name it ("модели «Имя»"), or
// nothing when it set none.
Outcome<QString> loadModel(RenderOptions& o, const QString& option, const QString& name) {
    // The list is asked for anew for each model, so each --model looks in the file that modelsPath
    // names at that moment.
    const Outcome<ModelList> list = readModelList(o.modelsPath);
    if (!list)
        return refusal(option, QStringLiteral("%1: %2").arg(option, list.failure().text));
    for (const ModelRow& model : list->models) {
        // The names must match exactly, letter case included; of several models with one name the
        // first is taken.
        if (model.modelName == name) {
            applyModel(model, o.curve);
            o.modelName = name;
            return modelOrigin(name);
        }
    }
    QString message = unknownModelMessage(name, o.modelsPath, list->models);
    // The model sought may stand in the part that was not read, so the message also says where the
    // reading stopped.
    if (!list->cutShort.isEmpty())
        message += QStringLiteral("\n(%1)").arg(list->cutShort);
    return refusal(option, message);
}

Outcome<QString> loadGalleryModel(RenderOptions& o, const QString& option,
                                  const std::optional<GalleryModel>& galleryModel) {
    // Without a gallery model the option is still valid: the empty text tells applyOptions that no
    // file supplied the settings.
    if (!galleryModel)
        return QString();
    const Outcome<ModelList> list = readModelList(o.modelsPath);
    if (!list)
        return refusal(option, QStringLiteral("%1: %2").arg(option, list.failure().text));
    // A row past the end of the list is no error either; the curve stays as it was.
    if (galleryModel->row >= list->models.size())
        return QString();
    const ModelRow& model = list->models[galleryModel->row];
    applyModel(model, o.curve);
    return modelOrigin(model.modelName);
}

Outcome<QString> loadPicture(RenderOptions& o, const QString& option, const QString& path) {
    // The picture sets the whole sheet, which would drop the curves before it unseen.
    if (!o.earlierCurves.empty())
        return refusal(option, Words::tr("%1: картинка задаёт весь лист со всеми его "
                                         "кривыми; поставьте %1 перед --then")
                                   .arg(option));
    const Outcome<PictureSource> source = readPictureSource(path);
    if (!source)
        return refusal(option, QStringLiteral("%1: %2").arg(option, source.failure().text));
    applyPictureSettings(o, source->settings);
    // Each side is capped on its own, and a side within maxRenderSide passes unchanged. Options
    // after this one can still set another size.
    o.width = std::min(source->size.width(), maxRenderSide);
    o.height = std::min(source->size.height(), maxRenderSide);
    return Words::tr("картинке %1").arg(quoted(QDir::toNativeSeparators(path)));
}

Outcome<QString> loadSource(RenderOptions& o, const ReadOption& option,
                            const std::optional<GalleryModel>& galleryModel) {
    // The option's own assignment has already run in applyOptions; this adds what its file holds,
    // if it names one.
    switch (option.entry->source) {
    case SettingsSource::Model:
        return loadModel(o, option.name, option.value);
    case SettingsSource::Picture:
        return loadPicture(o, option.name, option.value);
    case SettingsSource::Gallery:
        return loadGalleryModel(o, option.name, galleryModel);
    case SettingsSource::None:
        break;
    }
    return QString();
}

} // namespace

Outcome<RenderOptions> applyOptions(const std::vector<ReadOption>& options,
                                    const std::optional<GalleryModel>& galleryModel,
                                    NumberOrigins& origins) {
    // Starts from the defaults and applies each option on top of the last, so the order of the
    // arguments decides which value stays.
    RenderOptions o;
    // The model file is known before any model is taken from it, wherever it is named.
    for (const ReadOption& option : options)
        if (option.entry->name == QStringLiteral("--models"))
            option.assign(o);
    for (const ReadOption& option : options) {
        // Each curve of a sheet passes the checks of its own numbers, which name its options.
        if (option.entry->name == u"--then") {
            // This must come before the assignment of --then, while o.curve is still the curve
            // being finished. The last curve has no --then after it: its numbers are not checked
            // here, and origins is left describing them for a later checkNumbers.
            if (const Outcome<> numbers = checkNumbers(o.curve, origins); !numbers)
                return numbers.failure();
            // Cleared so that a message about the next curve does not name an option of this one.
            origins = NumberOrigins{};
        }
        // Kept to find out which numbers the option changed, by its assignment or through the file
        // it reads; the copy must be taken before both.
        const CurveSettings before = o.curve;
        option.assign(o);
        const Outcome<QString> source = loadSource(o, option, galleryModel);
        if (!source)
            return source.failure();
        for (std::size_t i = 0; i < numberSettings.size(); ++i) {
            const auto text = numberSettings[i].text;
            // With "--model Имя --step 2", a step changed by the model is first recorded with
            // --model and the words for that model. If --step then changes the text, it overwrites
            // both, leaving the source empty, as the value came from the command line.
            if (o.curve.*text != before.*text) {
                origins.option[i] = option.name;
                origins.source[i] = *source;
            }
        }
    }
    return o;
}

} // namespace vyuneta
