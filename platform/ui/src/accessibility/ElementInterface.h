// The interface of one accessibility object that a view of the layer makes.
#pragma once

#include "ui/AccessibilityTree.h"

#include <QAccessibleInterface>
#include <QList>
#include <QPair>

#include <memory>

namespace ui {

class Element;

namespace detail {

class AccessibilityBridge;
struct ElementRef;

QAccessible::Role qtRole(AccessibilityRole role);
QAccessible::State qtState(const AccessibilityState& state);

// Reads its object from the bridge's tree at every question, so it answers for the element as
// it stands; invalid once the element or its object is gone (but for the telling of its going).
// A text field's object reads and edits its hosted widget's text, shown live or painted.
class ElementInterface final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    ElementInterface(AccessibilityBridge& bridge, AccessibilityKey key);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Text (ElementText.cpp): the field's text, its caret and selection those of its editor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QRect characterRect(int offset) const override;
    int characterCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    const AccessibilityObject* current() const;
    // The text interfaces of the field's editor, once it has one.
    QAccessibleTextInterface* editorText() const;
    QAccessibleEditableTextInterface* editorEditing() const;
    QString fieldText() const;

    AccessibilityBridge& bridge_;
    AccessibilityKey key_;
    std::weak_ptr<ElementRef> ref_;
};

// The children of `object` as interfaces, and what lies under a point given in the screen's
// coordinates: shared by the window and its objects.
QAccessibleInterface* childInterface(AccessibilityBridge& bridge, const AccessibilityObject& object,
                                     int index);
int indexOfChildInterface(AccessibilityBridge& bridge, const AccessibilityObject& object,
                          const QAccessibleInterface* child);
QAccessibleInterface* childInterfaceAt(AccessibilityBridge& bridge, const AccessibilityObject& object,
                                       QPoint global);
QRect screenRect(AccessibilityBridge& bridge, const graphics::CGRect& frame);

} // namespace detail

} // namespace ui
