// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowShortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <array>
#include <string_view>

namespace vyuneta {

namespace {

// The letter keys of a PC keyboard by their rows, each from its first key code as X and
// Wayland give it (the Linux input code plus 8), whatever layout is in use.
struct LetterRow {
    quint32 first;
    std::string_view letters;
};
constexpr std::array<LetterRow, 3> letterRows{
    {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}}};

std::optional<Qt::Key> latinLetterAt(quint32 keyCode) {
    for (const LetterRow& row : letterRows) {
        if (keyCode >= row.first && keyCode < row.first + row.letters.size())
            return static_cast<Qt::Key>(row.letters[keyCode - row.first]);
    }
    return std::nullopt;
}

} // namespace

std::optional<QKeyCombination> latinKeyOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!(modifiers & Qt::ControlModifier))
        return std::nullopt;
    // A letter key's code is its capital letter; the keys that are no letter come after
    // Unicode.
    const int key = event.key();
    if (key <= 0xff || key >= Qt::Key_Escape || !QChar::isLetter(static_cast<char32_t>(key)))
        return std::nullopt;
    const std::optional<Qt::Key> latin = latinLetterAt(event.nativeScanCode());
    if (!latin)
        return std::nullopt;
    return QKeyCombination(modifiers, *latin);
}

WindowShortcuts::WindowShortcuts(QWidget* window) : QObject(window), window_(window) {
    // The key press goes to the focused control, which the application sees first.
    qApp->installEventFilter(this);
}

void WindowShortcuts::add(const QKeySequence& keys, std::function<void()> reaction) {
    Q_ASSERT(keys.count() == 1);
    connect(new QShortcut(keys, window_), &QShortcut::activated, this, reaction);
    reactions_.insert(keys[0].toCombined(), std::move(reaction));
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != window_)
        return false;
    const auto& pressed = *static_cast<QKeyEvent*>(event);
    const std::optional<QKeyCombination> latin = latinKeyOf(pressed);
    if (!latin)
        return false;
    const auto asLatin = [&](QEvent::Type type) {
        return QKeyEvent(type, latin->key(), latin->keyboardModifiers(), pressed.nativeScanCode(),
                         pressed.nativeVirtualKey(), pressed.nativeModifiers(), pressed.text(),
                         pressed.isAutoRepeat(), pressed.count());
    };
    // A control that takes the key before the window's shortcuts, as a text box takes Ctrl+C.
    QKeyEvent override = asLatin(QEvent::ShortcutOverride);
    override.ignore();
    QCoreApplication::sendEvent(watched, &override);
    if (override.isAccepted()) {
        QKeyEvent press = asLatin(QEvent::KeyPress);
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
    const auto reaction = reactions_.constFind(latin->toCombined());
    if (reaction == reactions_.cend())
        return false;
    (*reaction)();
    return true;
}

} // namespace vyuneta
