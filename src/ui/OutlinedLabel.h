// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace vyuneta {

// A label over the drawing, in its own text colour, with a white outline one pixel wide round
// every letter: the dark letters read on a light background, the outline on a dark one.
class OutlinedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit OutlinedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vyuneta
