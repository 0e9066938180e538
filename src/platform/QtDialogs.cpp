#include "platform/QtDialogs.h"

#include <QColorDialog>

namespace vyuneta {

std::optional<Colour> QtDialogs::chooseColour(Colour current) {
    const QColor initial(current.red(), current.green(), current.blue());
    const QColor chosen = QColorDialog::getColor(initial, parent_);
    if (!chosen.isValid())
        return std::nullopt;
    return Colour::fromRgb(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace vyuneta
