// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curve/Failure.h"

class QImage;

namespace vyuneta {

// Prints a picture on the current printer, one document per call.
class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;

    // A failure's text tells the user why it could not print.
    virtual Outcome<> print(const QImage& picture) = 0;
};

} // namespace vyuneta
