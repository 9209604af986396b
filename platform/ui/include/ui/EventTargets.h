#pragma once

#include "graphics/CGPoint.h"
#include "ui/EnvironmentValues.h"
#include "ui/KeyPress.h"
#include "ui/View.h"

#include <functional>
#include <optional>

namespace ui {

// The shortcut View::keyboardShortcut gives the controls below it.
struct KeyboardShortcutKey {
    using Value = std::optional<KeyboardShortcut>;
    static Value defaultValue() { return std::nullopt; }
};

// For controls: `action` runs when the keyboard shortcut of the content's environment is
// pressed and nothing under the keyboard focus took the key; not while disabled.
View keyboardShortcutTarget(View content, std::function<void()> action);

// How the keyboard works a control that holds the focus.
struct KeyboardControl {
    enum class Kind { button, toggle, picker, tab };
    Kind kind = Kind::button;
    // Space; on a button also Return that no default button took.
    std::function<void()> press{};
    // Alt+Down, and Space when there is no press: a picker or menu opens its choices.
    std::function<void()> open{};
};

// For controls: the content becomes a place the keyboard focus rests, reached by Tab in
// reading order (a click works the control without taking the focus, so an editor keeps it),
// ringed while it holds the focus and worked by its keys. Buttons and tabs side by side in a
// stack pass the focus along with the arrow keys; tabs are chosen as they take it.
View keyboardControl(View content, KeyboardControl keys);

// For context menus: `action` gets a secondary click on the content, at a point in the
// content's coordinates; the innermost target under the pointer takes it.
View secondaryClickTarget(View content, std::function<void(graphics::CGPoint)> action);

} // namespace ui
