// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

namespace vyuneta {

// A frame of the window description: a caption on an etched border, the whole rectangle
// filled with the background colour. The border runs through the middle of the caption's line,
// so the controls placed below the caption stay clear of it.
class Frame final : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vyuneta
