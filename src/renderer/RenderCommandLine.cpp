// SPDX-License-Identifier: GPL-3.0-or-later
#include "renderer/RenderCommandLine.h"

#include "renderer/OptionChecks.h"
#include "renderer/OptionParser.h"
#include "renderer/OptionSources.h"

namespace vyuneta {

// Turns the arguments into options in stages, and the first stage to fail ends the parse with its
// failure. Words are read first, then applied, and only then are the resulting values checked,
// first the numbers and then the options together.
Outcome<RenderOptions> parseRenderOptions(const QStringList& arguments,
                                          std::optional<GalleryModel> galleryModel) {
    const Outcome<std::vector<ReadOption>> words = readOptionWords(arguments);
    if (!words)
        return words.failure();
    // Carries what applyOptions notes about the numbers over to checkNumbers.
    NumberOrigins origins;
    Outcome<RenderOptions> options = applyOptions(*words, galleryModel, origins);
    if (!options)
        return options;
    if (const Outcome<> numbers = checkNumbers(options->curve, origins); !numbers)
        return numbers.failure();
    if (const Outcome<> together = checkCombinations(*options); !together)
        return together.failure();
    return options;
}

} // namespace vyuneta
