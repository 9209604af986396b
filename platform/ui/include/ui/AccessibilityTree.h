#pragma once

#include "graphics/CGRect.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAccessibleEvent;
class QWidget;

namespace ui {

class Element;
class Graph;

// What an accessibility object is to assistive technology.
enum class AccessibilityRole {
    window,
    group,
    button,
    menuButton,
    checkBox,
    radioButton,
    comboBox,
    list,
    listItem,
    staticText,
    heading,
    textField,
    tabList,
    tab,
    dialog,
    image,
    link,
    menu,
    menuItem,
};

struct AccessibilityState {
    bool focusable = false;
    bool focused = false;
    bool checkable = false;
    bool checked = false;
    bool disabled = false;
    bool selected = false;
    bool invisible = false;
    bool offscreen = false; // there, but scrolled out of sight (or in a closed menu)
    bool editable = false;
    bool operator==(const AccessibilityState&) const = default;
};

// What identifies an object across updates: the element it stands for and, for the parts of
// one element that are objects of their own (a picker's menu and its items), which part.
struct AccessibilityKey {
    const Element* element = nullptr;
    int part = 0;
    bool operator==(const AccessibilityKey&) const = default;
};

struct AccessibilityKeyHash {
    std::size_t operator()(const AccessibilityKey& key) const {
        return std::hash<const Element*>()(key.element) ^ (std::size_t(key.part) * 0x9e3779b97f4a7c15ULL);
    }
};

// One object of the accessibility tree: a leaf showing text or an image, a control, or a view
// its modifiers made one element, with what assistive technology reads of it.
struct AccessibilityObject {
    const Element* element = nullptr; // the element it stands for; its identity across updates
    int part = 0;                     // which part of the element, for objects made of a part
    const Element* top = nullptr;     // the outermost element that speaks for it (its modifiers)
    QWidget* widget = nullptr;        // a hosted text widget whose text it reads
    AccessibilityRole role = AccessibilityRole::group;
    std::string name;
    std::string value;
    std::string description;
    std::string identifier;
    std::string placeholder; // what an empty text field shows
    AccessibilityState state;
    graphics::CGRect frame;              // where it shows, in the root's coordinates
    std::optional<std::size_t> rowCount; // a list's rows, built or not
    // Its own action, for a part that no click reaches (a picker's menu item).
    std::function<void()> activate;
    // The objects naming it (a row's label for its controls), and those it names.
    std::vector<AccessibilityKey> labelledBy;
    std::vector<AccessibilityKey> labelFor;
    std::vector<AccessibilityObject> children;

    AccessibilityKey key() const { return {element, part}; }
};

// The accessibility tree of a graph as it stands: the root object (a window) holding the
// objects its views make. Subtrees marked hidden and views with no meaning of their own
// (spacers, shapes, pure layout) make no object; rows built but scrolled away are there,
// offscreen, where their list would show them. An object is focusable and focused when the
// keyboard focus can rest, or rests, on a view it speaks for, and on no object inside it.
AccessibilityObject accessibilityTree(Graph& graph);

// Whether assistive technology listens, as Qt tells; hosting windows build and announce
// nothing while it does not. Platforms without accessibility (offscreen) never say yes, so
// tests say it themselves; nullopt goes back to asking Qt.
bool isAccessibilityActive();
void overrideAccessibilityActive(std::optional<bool> active);
// Where the windows' announcements go: to Qt (which drops them where it has no accessibility),
// unless something else takes them; an empty function goes back to Qt.
void setAccessibilityAnnouncer(std::function<void(QAccessibleEvent&)> announce);
void announceEvent(QAccessibleEvent& event);

} // namespace ui
