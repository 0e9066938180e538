#pragma once

#include "platform/PicturePrinter.h"

namespace vyuneta {

// Prints on the system's default printer through Qt Print Support (CUPS on Linux).
class QtPrinter final : public PicturePrinter {
public:
    std::optional<QString> print(const QImage& picture) override;
};

} // namespace vyuneta
