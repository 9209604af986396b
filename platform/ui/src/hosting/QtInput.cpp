/*
 * Turns Qt keyboard input into the views' own input types. eventModifiers maps Qt's modifier flags
 * onto EventModifiers, and keyPress builds a KeyPress from a key event: its modifiers, its phase,
 * any typed characters and a key equivalent. Keys without a printable character get a named
 * equivalent from specialKey. Other keys are named by their lower-cased code point, and keys that
 * fit neither give no press.
 */
#include "ui/QtInput.h"

#include <QKeyEvent>
#include <QString>

namespace ui {

EventModifiers eventModifiers(Qt::KeyboardModifiers modifiers) {
    EventModifiers result;
    if (modifiers & Qt::ShiftModifier) result = result | EventModifiers::shift;
    // Qt's Control flag becomes command and its Meta flag (below) becomes control, so a shortcut
    // written with command fires on Control here.
    if (modifiers & Qt::ControlModifier) result = result | EventModifiers::command;
    if (modifiers & Qt::AltModifier) result = result | EventModifiers::option;
    if (modifiers & Qt::MetaModifier) result = result | EventModifiers::control;
    if (modifiers & Qt::KeypadModifier) result = result | EventModifiers::numericPad;
    return result;
}

namespace {

// Returns nullopt for any key not listed, which keyPress then names by its character. Return and
// Enter both give return_, and Tab and Backtab both give tab.
std::optional<KeyEquivalent> specialKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEquivalent::return_;
    case Qt::Key_Escape:
        return KeyEquivalent::escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyEquivalent::tab;
    case Qt::Key_Backspace:
        return KeyEquivalent::delete_;
    case Qt::Key_Delete:
        return KeyEquivalent::deleteForward;
    case Qt::Key_Space:
        return KeyEquivalent::space;
    case Qt::Key_Up:
        return KeyEquivalent::upArrow;
    case Qt::Key_Down:
        return KeyEquivalent::downArrow;
    case Qt::Key_Left:
        return KeyEquivalent::leftArrow;
    case Qt::Key_Right:
        return KeyEquivalent::rightArrow;
    case Qt::Key_Home:
        return KeyEquivalent::home;
    case Qt::Key_End:
        return KeyEquivalent::end;
    case Qt::Key_PageUp:
        return KeyEquivalent::pageUp;
    case Qt::Key_PageDown:
        return KeyEquivalent::pageDown;
    case Qt::Key_Clear:
        return KeyEquivalent::clear;
    case Qt::Key_Menu:
        return KeyEquivalent::menu;
    case Qt::Key_F10:
        return KeyEquivalent::f10;
    default:
        return std::nullopt;
    }
}

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<KeyPress> keyPress(const QKeyEvent& event) {
    const int key = event.key();
    // A modifier key pressed alone, or a key Qt could not identify, gives no KeyPress.
    if (isModifierKey(key) || key == 0 || key == Qt::Key_unknown) return std::nullopt;
    KeyPress press;
    press.modifiers = eventModifiers(event.modifiers());
    // Backtab is how Qt reports Shift-Tab.
    if (key == Qt::Key_Backtab) press.modifiers = press.modifiers | EventModifiers::shift;
    // A release is always up, whatever its auto-repeat flag; otherwise an auto-repeated press is
    // repeat and the first press is down.
    press.phase = event.type() == QEvent::KeyRelease ? KeyPress::Phase::up
                  : event.isAutoRepeat()             ? KeyPress::Phase::repeat
                                                     : KeyPress::Phase::down;
    const QString text = event.text();
    // Only text starting with a printable character counts as typed, so control characters leave
    // characters empty.
    const bool typed = !text.isEmpty() && text.at(0).isPrint();
    if (typed) press.characters = text.toStdString();
    if (auto special = specialKey(key)) {
        press.key = *special;
    } else if (key < 0x110000) {
        // The key's own character, unshifted, so Ctrl-Shift-N and Ctrl-N name the same key.
        const char32_t code = char32_t(key);
        // Qt reports letters by their upper-case code, so Key_N (0x4E) lowers to 'n'. If lowering
        // does not give exactly one code point, the original code is kept.
        const auto lower = QString::fromUcs4(&code, 1).toLower().toUcs4();
        press.key = KeyEquivalent(lower.size() == 1 ? lower.front() : code);
    } else {
        // Codes at or past 0x110000 are not Unicode code points, such as Qt's function keys.
        // Unless specialKey named them, they give no press.
        return std::nullopt;
    }
    return press;
}

} // namespace ui
