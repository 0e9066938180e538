// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>

class QWidget;

namespace vyuneta {

// A tooltip with the keys that press the control: "Распечатать вьюнету (Ctrl+P)".
QString tipWithKeys(const QString& tip, const QKeySequence& keys);

// Shows the keys of a control's shortcut after its tooltip when the tooltip comes up, while the
// control keeps its own tooltip text.
class ShortcutTips final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void show(QWidget* control, const QKeySequence& keys);
    QKeySequence keysOf(const QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QObject*, QKeySequence> keys_;
};

} // namespace vyuneta
