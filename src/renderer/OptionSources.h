// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "renderer/OptionChecks.h"
#include "renderer/OptionParser.h"

#include <optional>
#include <vector>

namespace vyuneta {

struct GalleryModel;
struct RenderOptions;

// Applies the options read to the defaults in their order, reading the files of --model,
// --from and a gallery's model where they stand, so that the options after them change single
// settings. origins learns where each number of the settings came from.
Outcome<RenderOptions> applyOptions(const std::vector<ReadOption>& options,
                                    const std::optional<GalleryModel>& galleryModel,
                                    NumberOrigins& origins);

} // namespace vyuneta
