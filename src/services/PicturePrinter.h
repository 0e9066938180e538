// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QImage;

namespace vyuneta {

// Prints a picture on the current printer, one document per call.
class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;

    // Nothing on success, else a message for the user saying why it could not print.
    virtual std::optional<QString> print(const QImage& picture) = 0;
};

} // namespace vyuneta
