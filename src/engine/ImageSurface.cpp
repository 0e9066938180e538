// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ImageSurface.h"

namespace vyuneta {

void ImageSurface::showProgress() {
    if (!autoRedraw_ && progress_)
        progress_();
}

} // namespace vyuneta
