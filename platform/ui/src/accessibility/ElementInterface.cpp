/*
 * Exposes objects of the bridge's accessibility tree to Qt, one interface per object key. Each
 * interface holds only its key and a weak reference to the element, and every query looks the
 * object up through the bridge again, so its answers follow the latest tree. Once the element is
 * gone the interface reports itself invalid, except while the bridge is telling removals. Actions
 * are offered only when the bridge says they can be done, and are carried out by the bridge's
 * press or focus.
 */
#include "ElementInterface.h"

#include "AccessibilityBridge.h"

#include "ui/Element.h"
#include "ui/HostingWindow.h"

#include <QWidget>
#include <QWindow>

#include <cmath>

namespace ui::detail {

// Roles without a case here fall through to NoRole.
QAccessible::Role qtRole(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::window:
        return QAccessible::Window;
    case AccessibilityRole::group:
        return QAccessible::Grouping;
    case AccessibilityRole::button:
        return QAccessible::Button;
    case AccessibilityRole::menuButton:
        return QAccessible::ButtonMenu;
    case AccessibilityRole::checkBox:
        return QAccessible::CheckBox;
    case AccessibilityRole::radioButton:
        return QAccessible::RadioButton;
    case AccessibilityRole::comboBox:
        return QAccessible::ComboBox;
    case AccessibilityRole::list:
        return QAccessible::List;
    case AccessibilityRole::listItem:
        return QAccessible::ListItem;
    case AccessibilityRole::staticText:
        return QAccessible::StaticText;
    case AccessibilityRole::heading:
        return QAccessible::Heading;
    case AccessibilityRole::textField:
        return QAccessible::EditableText;
    case AccessibilityRole::tabList:
        return QAccessible::PageTabList;
    case AccessibilityRole::tab:
        return QAccessible::PageTab;
    case AccessibilityRole::dialog:
        return QAccessible::Dialog;
    case AccessibilityRole::image:
        return QAccessible::Graphic;
    case AccessibilityRole::link:
        return QAccessible::Link;
    case AccessibilityRole::menu:
        return QAccessible::PopupMenu;
    case AccessibilityRole::menuItem:
        return QAccessible::MenuItem;
    }
    return QAccessible::NoRole;
}

QAccessible::State qtState(const AccessibilityState& state) {
    QAccessible::State result;
    result.focusable = state.focusable;
    result.focused = state.focused;
    result.checkable = state.checkable;
    result.checked = state.checked;
    result.disabled = state.disabled;
    result.selected = state.selected;
    result.invisible = state.invisible;
    result.offscreen = state.offscreen;
    result.editable = state.editable;
    return result;
}

QRect screenRect(AccessibilityBridge& bridge, const graphics::CGRect& frame) {
    // A null or empty frame has no rect.
    if (frame.isNull() || frame.isEmpty()) return {};
    // Fractional edges are rounded outward, and QRect's bottom-right corner is inclusive, hence
    // the minus one: x from 10.5 to 20.2 gives columns 10 to 20, a width of 11.
    const QPoint origin(int(std::floor(frame.minX())), int(std::floor(frame.minY())));
    const QPoint end(int(std::ceil(frame.maxX())), int(std::ceil(frame.maxY())));
    const QWidget& window = bridge.window();
    return QRect(window.mapToGlobal(origin), window.mapToGlobal(end) - QPoint(1, 1));
}

QAccessibleInterface* childInterface(AccessibilityBridge& bridge, const AccessibilityObject& object,
                                     int index) {
    // Indices out of range, negative ones included, give nullptr.
    if (index < 0 || std::size_t(index) >= object.children.size()) return nullptr;
    return bridge.interfaceFor(object.children[std::size_t(index)]);
}

int indexOfChildInterface(AccessibilityBridge& bridge, const AccessibilityObject& object,
                          const QAccessibleInterface* child) {
    // A linear search comparing the interfaces the bridge hands out; -1 when the child is not one
    // of this object's.
    for (std::size_t i = 0; i < object.children.size(); ++i) {
        if (bridge.interfaceFor(object.children[i]) == child) return int(i);
    }
    return -1;
}

QAccessibleInterface* childInterfaceAt(AccessibilityBridge& bridge, const AccessibilityObject& object,
                                       QPoint global) {
    // The last drawn is on top.
    for (auto it = object.children.rbegin(); it != object.children.rend(); ++it) {
        // Only direct children are tested, against their rects in screen coordinates, so a later
        // sibling that overlaps an earlier one wins.
        if (screenRect(bridge, it->frame).contains(global)) return bridge.interfaceFor(*it);
    }
    return nullptr;
}

// The element's reference lets current() tell that the element is gone without touching it.
ElementInterface::ElementInterface(AccessibilityBridge& bridge, AccessibilityKey key)
    : bridge_(bridge)
    , key_(key)
    , ref_(key.element->reference()) {}

const AccessibilityObject* ElementInterface::current() const {
    // A gone element is still found while its removal is told.
    if (ref_.expired() && !bridge_.isTelling()) return nullptr;
    // Looked up afresh on each call, so the object reflects the latest tree the bridge holds.
    return bridge_.find(key_);
}

bool ElementInterface::isValid() const {
    return current() != nullptr;
}

QWindow* ElementInterface::window() const {
    return bridge_.window().window()->windowHandle();
}

QAccessibleInterface* ElementInterface::childAt(int x, int y) const {
    const auto* object = current();
    return object ? childInterfaceAt(bridge_, *object, QPoint(x, y)) : nullptr;
}

QAccessibleInterface* ElementInterface::parent() const {
    if (!current()) return nullptr;
    const auto* holder = bridge_.parentOf(key_);
    // Objects whose holder is the window root report the window's own interface as their parent.
    if (!holder || holder->role == AccessibilityRole::window) return bridge_.windowInterface();
    return bridge_.interfaceFor(*holder);
}

QAccessibleInterface* ElementInterface::child(int index) const {
    const auto* object = current();
    return object ? childInterface(bridge_, *object, index) : nullptr;
}

int ElementInterface::childCount() const {
    const auto* object = current();
    return object ? int(object->children.size()) : 0;
}

int ElementInterface::indexOfChild(const QAccessibleInterface* child) const {
    const auto* object = current();
    return object ? indexOfChildInterface(bridge_, *object, child) : -1;
}

QString ElementInterface::text(QAccessible::Text t) const {
    const auto* object = current();
    if (!object) return {};
    switch (t) {
    case QAccessible::Name:
        return QString::fromStdString(object->name);
    case QAccessible::Value:
        return QString::fromStdString(object->value);
    case QAccessible::Description:
        return QString::fromStdString(object->description);
    case QAccessible::DebugDescription:
        // The debug description carries the identifier.
        return QString::fromStdString(object->identifier);
    default:
        return {};
    }
}

QRect ElementInterface::rect() const {
    const auto* object = current();
    return object ? screenRect(bridge_, object->frame) : QRect();
}

QAccessible::Role ElementInterface::role() const {
    const auto* object = current();
    return object ? qtRole(object->role) : QAccessible::NoRole;
}

QAccessible::State ElementInterface::state() const {
    const auto* object = current();
    // A gone object reports only the invalid state.
    if (!object) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    return qtState(object->state);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ElementInterface::relations(QAccessible::Relation match) const {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> result;
    const auto* object = current();
    if (!object) return result;
    auto add = [&](const std::vector<AccessibilityKey>& keys, QAccessible::Relation relation) {
        // Relations not asked for in match are skipped, and keys whose objects are no longer found
        // are left out.
        if (!(match & relation)) return;
        for (const auto& key : keys)
            if (const auto* other = bridge_.find(key)) result.append({bridge_.interfaceFor(*other), relation});
    };
    // Qt's pair names what the other object is to this one: its label, or what it labels.
    add(object->labelledBy, QAccessible::Label);
    add(object->labelFor, QAccessible::Labelled);
    return result;
}

void* ElementInterface::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is offered even for gone objects, whose action list is then empty; the
    // text interfaces are offered only for objects read from a hosted widget.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    const auto* object = current();
    if (object && object->widget && type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (object && object->widget && type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return nullptr;
}

QStringList ElementInterface::actionNames() const {
    const auto* object = current();
    // A disabled or gone object offers no action, not even focus.
    if (!object || object->state.disabled) return {};
    QStringList names;
    // What cannot be done now is not offered, so that asking for it fails.
    if (bridge_.canAct(key_)) {
        switch (object->role) {
        case AccessibilityRole::checkBox:
        case AccessibilityRole::radioButton:
            names = {toggleAction(), pressAction()};
            break;
        case AccessibilityRole::button:
        case AccessibilityRole::link:
        case AccessibilityRole::tab:
        case AccessibilityRole::menuItem:
            names = {pressAction()};
            break;
        case AccessibilityRole::menuButton:
        case AccessibilityRole::comboBox:
            names = {showMenuAction(), pressAction()};
            break;
        default:
            break;
        }
    }
    // Focus is offered apart from canAct, to any focusable object.
    if (object->state.focusable) names.append(setFocusAction());
    return names;
}

void ElementInterface::doAction(const QString& actionName) {
    // Only an action actionNames offers right now is done. Every action but set focus, toggle and
    // show menu included, goes to press.
    if (!actionNames().contains(actionName)) return;
    if (actionName == setFocusAction())
        bridge_.focus(key_);
    else
        bridge_.press(key_);
}

} // namespace ui::detail
