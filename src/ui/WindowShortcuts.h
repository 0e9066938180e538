// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <optional>

class QKeyEvent;
class QKeySequence;
class QWidget;

namespace vyuneta {

// The Latin letter printed on the key of a letter pressed with Ctrl, where the keyboard gave
// another script's letter for it: Ctrl+Ы on the key of S is Ctrl+S. None for a Latin letter,
// a key that is no letter, a key without Ctrl, or a key of unknown place.
std::optional<QKeyCombination> latinKeyOf(const QKeyEvent& event);

// The window's keyboard shortcuts. Qt reads a letter shortcut through the keyboard's Latin
// layout while another one is in use; a keyboard with the Russian layout alone has none, and the
// key of S with Ctrl reaches the window as Ctrl+Ы, which no shortcut has. Such a key is taken
// here as its Latin letter, as Qt takes it where a Latin layout exists: the focused control
// first, as Ctrl+C in a text box copies its text, then the window's shortcut of that letter.
class WindowShortcuts final : public QObject {
public:
    explicit WindowShortcuts(QWidget* window);

    // A shortcut of the window, of one key with its modifiers.
    void add(const QKeySequence& keys, std::function<void()> reaction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QHash<int, std::function<void()>> reactions_; // by QKeyCombination::toCombined()
};

} // namespace vyuneta
