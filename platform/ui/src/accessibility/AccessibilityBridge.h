// What assistive technology sees of one hosting window, through Qt's accessibility.
#pragma once

#include "ui/AccessibilityTree.h"

#include <QAccessible>

#include <cstdint>
#include <memory>
#include <unordered_map>

class QAccessibleInterface;

namespace ui {

class Element;
class HostingWindow;

namespace detail {

class ElementInterface;

// Keeps the window's accessibility tree (built again once the graph has moved on), the
// interfaces handed out for its objects, and announces changes after the updates that caused
// them. Made when assistive technology first asks for the window; until then, and while none
// is active, nothing is built or sent. While it listens, lists build their rows out of sight
// too, so that every row can be read.
class AccessibilityBridge {
public:
    using Key = AccessibilityKey;

    explicit AccessibilityBridge(HostingWindow& window);
    ~AccessibilityBridge();
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

    HostingWindow& window() const { return window_; }
    const AccessibilityObject& tree();
    // The object standing for `key` in the tree as it stands (or, while its removal is being
    // told, as it stood), and the one holding it (the root for the window's own children).
    const AccessibilityObject* find(const Key& key);
    const AccessibilityObject* parentOf(const Key& key);
    // Whether removals are being told, and gone objects still answer.
    bool isTelling() const { return telling_; }
    // Our interface of an object, kept while the object stands.
    QAccessibleInterface* interfaceFor(const AccessibilityObject& object);
    QAccessibleInterface* windowInterface() const;
    // Whether the object's action can be done now: it is enabled and a click at its centre
    // reaches it, at once or once the scroll views around it have brought it into sight.
    bool canAct(const Key& key);
    // The object's action: its own, or a click at its centre after bringing it wholly into
    // sight; false when that could not be done.
    bool press(const Key& key);
    // Moves the keyboard focus to the object (brought into sight first), as Tab would.
    bool focus(const Key& key);

    // After each update of the graph.
    void graphDidUpdate();

private:
    struct Announced {
        std::string name;
        std::string value;
        AccessibilityState state;
    };
    using Index = std::unordered_map<Key, const AccessibilityObject*, AccessibilityKeyHash>;
    void index(const AccessibilityObject& object, const AccessibilityObject& parent);
    void name(AccessibilityObject& object);
    std::unordered_map<Key, Announced, AccessibilityKeyHash> announcedState();
    void announce();
    void dropInterface(const Key& key);
    // Brings the element wholly into sight, updating the window as the scroll views move.
    void bringIntoSight(const Key& key);

    HostingWindow& window_;
    AccessibilityObject tree_;
    std::uint64_t builtAt_ = 0;
    bool built_ = false;
    std::uint64_t announcedAt_ = 0;
    Index objects_;
    Index parents_;
    // The tree as it stood before the last build, while the removals it shows are told.
    AccessibilityObject departed_;
    Index departedObjects_;
    Index departedParents_;
    bool telling_ = false;
    std::unordered_map<Key, QAccessible::Id, AccessibilityKeyHash> interfaces_;
    std::unordered_map<Key, Announced, AccessibilityKeyHash> announced_;
    // What each text field is called while it is being edited: its text from before.
    std::unordered_map<Key, std::string, AccessibilityKeyHash> fieldNames_;
    Key announcedFocus_;
    bool primed_ = false; // announced_ holds what was last told
};

// Makes Qt ask us for the interfaces of hosting windows; once per program.
void installAccessibilityFactory();

} // namespace detail

} // namespace ui
