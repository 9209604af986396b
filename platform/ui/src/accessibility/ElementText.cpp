// A text field's object as text: what the field holds, read whether its widget shows live or
// is painted by the views; the caret, the selection and editing are its editor's once made.
#include "ElementInterface.h"

#include "AccessibilityBridge.h"

#include <QWidget>

#include <algorithm>

namespace ui::detail {

namespace {

// The innermost interface under the widget's that offers `type` (an editor made on demand is
// the widget's child).
QAccessibleInterface* offering(QAccessibleInterface* iface, QAccessible::InterfaceType type, int depth = 0) {
    if (!iface || depth > 4) return nullptr;
    for (int i = 0; i < iface->childCount(); ++i)
        if (auto* inner = offering(iface->child(i), type, depth + 1)) return inner;
    return iface->interface_cast(type) ? iface : nullptr;
}

} // namespace

QAccessibleTextInterface* ElementInterface::editorText() const {
    const auto* object = current();
    if (!object || !object->widget) return nullptr;
    auto* found = offering(QAccessible::queryAccessibleInterface(object->widget), QAccessible::TextInterface);
    return found ? found->textInterface() : nullptr;
}

QAccessibleEditableTextInterface* ElementInterface::editorEditing() const {
    const auto* object = current();
    if (!object || !object->widget) return nullptr;
    auto* found = offering(QAccessible::queryAccessibleInterface(object->widget), QAccessible::EditableTextInterface);
    return found ? found->editableTextInterface() : nullptr;
}

QString ElementInterface::fieldText() const {
    const auto* object = current();
    if (!object || !object->widget) return {};
    // Read from the widget, which may have moved on since the tree was built.
    const QVariant text = object->widget->property("plainText");
    return text.isValid() ? text.toString() : QString::fromStdString(object->value);
}

void ElementInterface::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (auto* editor = editorText()) editor->selection(selectionIndex, startOffset, endOffset);
}

int ElementInterface::selectionCount() const {
    auto* editor = editorText();
    return editor ? editor->selectionCount() : 0;
}

void ElementInterface::addSelection(int startOffset, int endOffset) {
    if (auto* editor = editorText()) editor->addSelection(startOffset, endOffset);
}

void ElementInterface::removeSelection(int selectionIndex) {
    if (auto* editor = editorText()) editor->removeSelection(selectionIndex);
}

void ElementInterface::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (auto* editor = editorText()) editor->setSelection(selectionIndex, startOffset, endOffset);
}

int ElementInterface::cursorPosition() const {
    auto* editor = editorText();
    return editor ? editor->cursorPosition() : 0;
}

void ElementInterface::setCursorPosition(int position) {
    if (auto* editor = editorText()) editor->setCursorPosition(position);
}

QString ElementInterface::text(int startOffset, int endOffset) const {
    const QString all = fieldText();
    const int start = std::clamp(startOffset, 0, int(all.size()));
    const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

QRect ElementInterface::characterRect(int offset) const {
    auto* editor = editorText();
    const auto* object = current();
    if (editor && object && object->widget->isVisible()) return editor->characterRect(offset);
    return rect(); // painted: somewhere in the field
}

int ElementInterface::characterCount() const {
    return int(fieldText().size());
}

int ElementInterface::offsetAtPoint(const QPoint& point) const {
    auto* editor = editorText();
    const auto* object = current();
    return editor && object && object->widget->isVisible() ? editor->offsetAtPoint(point) : -1;
}

void ElementInterface::scrollToSubstring(int, int) {
    bridge_.focus(key_);
}

QString ElementInterface::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

// Editing goes through the editor, which the focus makes.
void ElementInterface::deleteText(int startOffset, int endOffset) {
    if (!editorEditing()) bridge_.focus(key_);
    if (auto* editor = editorEditing()) editor->deleteText(startOffset, endOffset);
}

void ElementInterface::insertText(int offset, const QString& text) {
    if (!editorEditing()) bridge_.focus(key_);
    if (auto* editor = editorEditing()) editor->insertText(offset, text);
}

void ElementInterface::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!editorEditing()) bridge_.focus(key_);
    if (auto* editor = editorEditing()) editor->replaceText(startOffset, endOffset, text);
}

} // namespace ui::detail
