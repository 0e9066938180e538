// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"
#include "renderer/RenderOptions.h"

#include <QStringList>

#include <optional>

namespace vyuneta {

// Reads the renderer's options (the arguments after the program name). Values outside the
// ranges the window's controls allow, and text that is not a number where one is needed, are
// refused rather than read leniently; the failure names the option as its subject.
// --model and --from set several settings at their place among the options, so that the options
// after them override single ones; the files they name are read once every word has been.
Outcome<RenderOptions> parseRenderOptions(const QStringList& arguments,
                                          std::optional<GalleryModel> galleryModel = {});

} // namespace vyuneta
