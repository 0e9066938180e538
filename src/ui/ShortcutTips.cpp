// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShortcutTips.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace vyuneta {

// Registered controls have their tooltip events intercepted, and the text shown is composed at
// that moment from the control's current tooltip and its stored keys.
QString tipWithKeys(const QString& tip, const QKeySequence& keys) {
    const QString shown = keys.toString(QKeySequence::NativeText);
    return tip.isEmpty() ? shown : QStringLiteral("%1 (%2)").arg(tip, shown);
}

void ShortcutTips::show(QWidget* control, const QKeySequence& keys) {
    keys_.insert(control, keys);
    control->installEventFilter(this);
}

// A control never passed to show() gives an empty sequence.
QKeySequence ShortcutTips::keysOf(const QWidget* control) const {
    return keys_.value(control);
}

bool ShortcutTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !keys_.contains(watched))
        return QObject::eventFilter(watched, event);
    // The cast holds because show() puts only widgets into keys_.
    auto* control = static_cast<QWidget*>(watched);
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), tipWithKeys(control->toolTip(), keys_.value(watched)),
                       control);
    // Consumes the event, or the control would go on to show its plain tooltip.
    return true;
}

} // namespace vyuneta
