/*
 * Turns the element graph of a hosting window into a tree of accessibility objects under one
 * window object. Builder walks the elements depth first and gathers the accessibility modifiers it
 * passes into a Pending, until a view that becomes an object uses them up. Controls read their
 * models, hosted widgets become text fields, and lists, rows, tab views and labelled forms get
 * their own shapes. Any other view hands its modifiers to its only child, or to the decorated view
 * of an overlay or background. Rows a lazy stack has scrolled away are walked too, marked
 * offscreen with an estimated frame, and once the tree exists markFocus maps the graph's focus
 * targets onto the objects that stand for them.
 */
#include "ui/AccessibilityTree.h"

#include "events/EventNodes.h"
#include "lists/ListRow.h"
#include "lists/ListRowReports.h"

#include "ui/Accessibility.h"
#include "ui/Button.h"
#include "ui/Element.h"
#include "ui/EnvironmentKeys.h"
#include "ui/EventDispatcher.h"
#include "ui/Graph.h"
#include "ui/Label.h"
#include "ui/LabeledContent.h"
#include "ui/LazyLayout.h"
#include "ui/Menu.h"
#include "ui/Picker.h"
#include "ui/TabView.h"
#include "ui/TextEnvironment.h"
#include "ui/Toggle.h"

#include <QVariant>
#include <QWidget>

#include <map>
#include <unordered_map>
#include <utility>

namespace ui {

namespace {

// What the accessibility modifiers between the last object (or container) and the view being
// walked say; the innermost wins for each field.
struct Pending {
    AccessibilityProperties fields; // its traits unused: they add up from traitChanges
    std::vector<std::pair<AccessibilityTraits, AccessibilityTraits>> traitChanges; // outermost first
    const Element* top = nullptr;

    // Called with the outer modifier first, so a field set by an inner modifier replaces the outer
    // value, while a field the inner one leaves empty keeps it. Trait changes are only recorded
    // here, in the order added.
    void add(const AccessibilityProperties& inner) {
        auto take = [](auto& field, const auto& innerField) {
            if (innerField) field = innerField;
        };
        take(fields.label, inner.label);
        take(fields.value, inner.value);
        take(fields.hint, inner.hint);
        take(fields.identifier, inner.identifier);
        take(fields.children, inner.children);
        traitChanges.emplace_back(inner.addedTraits, inner.removedTraits);
    }
    // Traits add up from the inside out.
    AccessibilityTraits traits() const {
        // Starting from the innermost change, each outer one adds and then removes, so the outer
        // modifier has the last word. An inner isButton under an outer removal of isButton gives
        // none, while an inner removal of isHeader under an outer isHeader gives isHeader.
        AccessibilityTraits result = AccessibilityTraits::none;
        for (auto it = traitChanges.rbegin(); it != traitChanges.rend(); ++it)
            result = (result | it->first) & ~it->second;
        return result;
    }
};

// True when the two sets share any bit, so passing several traits at once asks whether any of them
// is set.
bool has(AccessibilityTraits set, AccessibilityTraits trait) {
    return (set & trait) != AccessibilityTraits::none;
}

// Empty parts are skipped so no separator doubles up: {"Volume", "", "On"} joined by ", " gives
// "Volume, On".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!result.empty()) result += separator;
        result += part;
    }
    return result;
}

// A property of a widget as text; empty when it has none.
std::string widgetProperty(const QWidget& widget, std::initializer_list<const char*> names) {
    // The names are tried in order and the first valid, non-empty one wins, so plainText is read
    // before text.
    for (const char* property : names) {
        const QVariant value = widget.property(property);
        if (value.isValid() && !value.toString().isEmpty()) return value.toString().toStdString();
    }
    return {};
}

// The roles relate() links to the labels beside them.
bool isControl(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::button:
    case AccessibilityRole::menuButton:
    case AccessibilityRole::checkBox:
    case AccessibilityRole::radioButton:
    case AccessibilityRole::comboBox:
    case AccessibilityRole::textField:
        return true;
    default:
        return false;
    }
}

// Depth first in tree order, and into the children of controls as well as of other objects.
void collectControls(std::vector<AccessibilityObject>& objects, std::vector<AccessibilityObject*>& out) {
    for (auto& object : objects) {
        if (isControl(object.role)) out.push_back(&object);
        collectControls(object.children, out);
    }
}

// A row's label names the controls of its content, and they are labelled by it.
void relate(std::vector<AccessibilityObject>& labels, std::vector<AccessibilityObject>& content) {
    // Every static text or heading on the label side is linked to every control in the content,
    // both ways: two label texts beside one toggle give the toggle two labelledBy keys. Other
    // label objects, such as images, link nothing.
    std::vector<AccessibilityObject*> controls;
    collectControls(content, controls);
    for (auto& label : labels) {
        if (label.role != AccessibilityRole::staticText && label.role != AccessibilityRole::heading) continue;
        for (auto* control : controls) {
            label.labelFor.push_back(control->key());
            control->labelledBy.push_back(label.key());
        }
    }
}

// Where an item of a lazy stack out of sight would show, in the root's coordinates.
graphics::CGRect outOfSightFrame(const Element& row) {
    // When the parent is not a lazy stack, or it has no estimate for this row, the row's own
    // global frame is used.
    auto* lazyElement = const_cast<Element*>(row.parent());
    const auto* lazy = lazyElement ? lazyElement->nodeAs<detail::LazyNode>() : nullptr;
    const auto estimated = lazy ? lazy->estimatedFrame(*lazyElement, row) : std::nullopt;
    if (!estimated) return row.globalFrame();
    // Placed frames leave the scrolling out; the stack's own frames say by how much.
    const auto shown = lazyElement->globalFrame().origin;
    const auto placed = lazyElement->frame().origin;
    // For a stack placed at (0, 40) but shown at (0, -260) after scrolling, an estimate at (0,
    // 900) becomes (0, 600).
    return estimated->offsetBy(shown.x - placed.x, shown.y - placed.y);
}

class Builder {
public:
    // Indexes each hosted widget by its element, skipping entries missing either, so walk can tell
    // which elements are live text widgets.
    explicit Builder(Graph& graph) {
        for (auto* hosted : graph.hostedWidgets().widgets())
            if (const Element* element = hosted->element(); element && hosted->widget())
                widgets_[element] = hosted->widget();
    }

    // Appends the objects for the element and what lies inside it. The order of the checks below
    // decides what an element becomes, and the first that matches ends its walk.
    void walk(const Element& element, Pending pending, std::vector<AccessibilityObject>& out) {
        // Views hidden from sight (`hidden()`) are not there; rows scrolled away are, offscreen.
        if (element.node().typeName() == "Hidden") return;
        // Only a direct child of a lazy stack is walked while hidden; any other hidden element is
        // dropped with its subtree. The row is walked again with outOfSight_ set, so this branch
        // does not repeat for it and the hidden views inside it are walked too, each with the
        // row's estimated frame.
        if (element.isHidden() && !outOfSight_) {
            const Element* parent = element.parent();
            if (!parent || !parent->nodeAs<detail::LazyNode>()) return;
            outOfSight_ = &element;
            outOfSightFrame_ = outOfSightFrame(element);
            walk(element, std::move(pending), out);
            outOfSight_ = nullptr;
            return;
        }
        // The outermost element of a run of modifiers becomes the object's top; markFocus later
        // looks between top and element for focus targets.
        if (!pending.top) pending.top = &element;
        if (const auto* modifier = element.nodeAs<AccessibilityNode>()) {
            // A modifier that hides drops everything under it, whatever inner modifiers say.
            if (modifier->properties().hidden.value_or(false)) return;
            pending.add(modifier->properties());
            // Each child of a modifier gets its own copy of what has gathered so far.
            for (const auto& child : element.children())
                walk(*child, pending, out);
            return;
        }
        if (auto widget = widgets_.find(&element); widget != widgets_.end()) {
            // Read through the views whether it shows live or painted; named by its label, or
            // as the bridge keeps it.
            auto object = make(element, pending, AccessibilityRole::textField);
            object.widget = widget->second;
            object.value = widgetProperty(*widget->second, {"plainText", "text"});
            object.placeholder = widgetProperty(*widget->second, {"placeholderText"});
            object.state.editable = true;
            out.push_back(std::move(object));
            return;
        }
        // Controls are checked before the traits, so a button under modifiers that add isButton
        // still reads its model.
        if (control(element, pending, out)) return;
        const AccessibilityTraits traits = pending.traits();
        // Any of these traits, or an explicit children behaviour, makes one object of the whole
        // subtree instead of walking into it.
        constexpr auto elementTraits = AccessibilityTraits::isButton | AccessibilityTraits::isLink |
                                       AccessibilityTraits::isToggle | AccessibilityTraits::isModal;
        if (pending.fields.children || has(traits, elementTraits)) {
            out.push_back(combined(element, pending, traits));
            return;
        }
        if (element.node().isLeaf()) {
            leaf(element, pending, traits, out);
            return;
        }
        // A list's modifiers go to the list object; its rows are walked with nothing pending, each
        // starting a run of its own.
        if (auto rows = detail::listRowCount(element)) {
            auto object = make(element, pending, AccessibilityRole::list);
            object.rowCount = rows;
            walkChildren(element, object.children);
            out.push_back(std::move(object));
            return;
        }
        if (const auto* row = element.nodeAs<detail::ListRowNode>()) {
            auto object = make(element, pending, AccessibilityRole::listItem);
            // The row's place can mark it selected even when no modifier does; either is enough.
            object.state.selected = object.state.selected || row->place().selected;
            walkChildren(element, object.children);
            // A row that shows nothing (a spacer row) means nothing.
            if (!object.children.empty() || !object.name.empty()) out.push_back(std::move(object));
            return;
        }
        if (element.nodeAs<detail::CustomViewNode<TabView>>()) {
            tabView(element, out);
            return;
        }
        if (element.node().typeName() == "FormColumns") {
            // Label and content by turns, each label naming its content's controls.
            const auto& parts = element.children();
            // Children pair up as label, content, label, content; with an odd count the last child
            // is not walked. Modifiers gathered above the columns are not passed on.
            for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
                std::vector<AccessibilityObject> label, content;
                walk(*parts[i], {}, label);
                walk(*parts[i + 1], {}, content);
                relate(label, content);
                for (auto* side : {&label, &content})
                    out.insert(out.end(), std::make_move_iterator(side->begin()), std::make_move_iterator(side->end()));
            }
            return;
        }
        // Only one child holding exactly three parts is taken apart here, and its middle spacer is
        // not walked; any other shape falls through to the plain walk below.
        if (element.nodeAs<detail::CustomViewNode<LabeledContent>>() && element.children().size() == 1) {
            const auto& parts = element.children().front()->children(); // label, spacer, content
            if (parts.size() == 3) {
                std::vector<AccessibilityObject> label, content;
                walk(*parts[0], {}, label);
                walk(*parts[2], {}, content);
                relate(label, content);
                for (auto* side : {&label, &content})
                    out.insert(out.end(), std::make_move_iterator(side->begin()), std::make_move_iterator(side->end()));
                return;
            }
        }
        // A view of one child hands what its modifiers say on; so does an overlay or background
        // to the view it decorates.
        const auto& children = element.children();
        const bool decorated =
            element.node().typeName() == "Overlay" || element.node().typeName() == "Background";
        for (const auto& child : children) {
            // In a stack of three children each starts afresh, so modifiers on the stack itself
            // make no object. In an overlay or background only the child in slot 0, the decorated
            // view, inherits them.
            const bool primary = children.size() == 1 || (decorated && child->key().slot == 0);
            walk(*child, primary ? pending : Pending{}, out);
        }
    }

    // Children always start with nothing pending, so an object's own modifiers never reach the
    // objects inside it.
    void walkChildren(const Element& element, std::vector<AccessibilityObject>& out) {
        for (const auto& child : element.children())
            walk(*child, {}, out);
    }

private:
    // Fills an object's fields from pending. Its top falls back to the element itself. While an
    // out-of-sight row is walked the frame is the row's estimate, and such objects are offscreen
    // but never invisible.
    AccessibilityObject make(const Element& element, const Pending& pending, AccessibilityRole role) const {
        AccessibilityObject object;
        object.element = &element;
        object.top = pending.top ? pending.top : &element;
        object.role = role;
        const auto context = textContext(element.environment());
        if (pending.fields.label) object.name = pending.fields.label->string(context);
        if (pending.fields.value) object.value = pending.fields.value->string(context);
        if (pending.fields.hint) object.description = pending.fields.hint->string(context);
        if (pending.fields.identifier) object.identifier = *pending.fields.identifier;
        object.frame = outOfSight_ ? outOfSightFrame_ : element.globalFrame();
        const auto traits = pending.traits();
        object.state.selected = has(traits, AccessibilityTraits::isSelected);
        // Disabled follows the environment's enabled flag at this element, not any trait.
        object.state.disabled = !element.environment().get<IsEnabledKey>();
        object.state.invisible = !outOfSight_ && !element.isVisible();
        object.state.offscreen = outOfSight_ != nullptr;
        return object;
    }

    std::string labelText(const View& label, const Element& element) const {
        // Through the modifiers on it (a picker's option carries its tag).
        View inner = label;
        // Wrapper nodes are stripped down to their content. A label model then gives its title, or
        // else the node's own text is used, or else nothing.
        while (const auto* wrapper = dynamic_cast<const detail::WrapperNode*>(inner.node().get()))
            inner = wrapper->content();
        if (const auto* model = detail::labelModel(inner))
            return model->title.string(textContext(element.environment()));
        if (inner.node()) {
            if (auto text = inner.node()->text()) return *text;
        }
        return {};
    }

    std::vector<std::string> texts(const Element& element) const {
        std::vector<std::string> result;
        collectTexts(element, result);
        return result;
    }
    // Gathers leaf texts depth first; hidden elements and modifiers that hide are skipped with
    // their subtrees.
    void collectTexts(const Element& element, std::vector<std::string>& out) const {
        if (element.isHidden()) return;
        if (const auto* modifier = element.nodeAs<AccessibilityNode>()) {
            if (modifier->properties().hidden.value_or(false)) return;
            // A labelled view inside (an icon standing for its title) speaks for what it wraps.
            if (const auto& label = modifier->properties().label) {
                if (auto text = label->string(textContext(element.environment())); !text.empty()) {
                    out.push_back(std::move(text));
                    return;
                }
            }
        }
        // Leaves add their text only when it is non-empty; other views recurse into their
        // children.
        if (element.node().isLeaf()) {
            if (auto text = element.node().text(); text && !text->empty()) out.push_back(*text);
            return;
        }
        for (const auto& child : element.children())
            collectTexts(*child, out);
    }

    // Controls read their model; what they show inside is theirs.
    bool control(const Element& element, const Pending& pending,
                 std::vector<AccessibilityObject>& out) const {
        // The model checks are tried in turn and the first match decides the role. When none
        // matches, nothing is appended and walk goes on to its other checks.
        const View view(element.nodePointer());
        std::optional<AccessibilityObject> object;
        View label;
        if (const auto* toggle = detail::toggleModel(view)) {
            object = make(element, pending, AccessibilityRole::checkBox);
            object->state.checkable = true;
            object->state.checked = toggle->isOn.get();
            // A modifier's value is kept; otherwise the value is "1" when the toggle is on and "0"
            // when it is off.
            if (object->value.empty()) object->value.assign(1, object->state.checked ? '1' : '0');
            label = toggle->label;
        } else if (const auto* picker = detail::pickerModel(view)) {
            object = make(element, pending, AccessibilityRole::comboBox);
            const auto options = detail::pickerOptions(picker->content);
            const auto chosen = detail::selectedOption(options, picker->selection.get());
            // The value is the label of the chosen option; when no option matches the selection it
            // stays empty.
            if (chosen && object->value.empty()) object->value = labelText(options[*chosen].label, element);
            label = picker->label;
            object->children.push_back(choices(*object, *picker, options, chosen));
        } else if (const auto* menu = detail::menuViewModel(view)) {
            object = make(element, pending, AccessibilityRole::menuButton);
            label = menu->label;
        } else if (const auto* button = detail::buttonModel(view)) {
            // A button marked with the isToggle trait is read as a check box.
            object = make(element, pending,
                          has(pending.traits(), AccessibilityTraits::isToggle) ? AccessibilityRole::checkBox
                                                                               : AccessibilityRole::button);
            label = button->label;
        }
        if (!object) return false;
        // The name comes, in order, from a label modifier, then the control's own label view, then
        // all the texts inside joined by spaces.
        if (object->name.empty()) object->name = labelText(label, element);
        if (object->name.empty()) object->name = joined(texts(element), " ");
        // A button becomes a tab only while tabView walks a tab bar.
        if (tabs_ && object->role == AccessibilityRole::button) object->role = AccessibilityRole::tab;
        // A picker's menu is named as the picker is.
        if (object->role == AccessibilityRole::comboBox && !object->children.empty())
            object->children.front().name = object->name;
        out.push_back(std::move(*object));
        return true;
    }

    // A picker's choices, as the menu it opens would show them: each a part of the picker.
    AccessibilityObject choices(const AccessibilityObject& picker, const detail::PickerModel& model,
                                const std::vector<detail::PickerOption>& options, std::optional<std::size_t> chosen) const {
        // The menu and its items share the picker's element and top and are told apart by part:
        // the menu is part 1 and option i is part i + 2, so option 0 is part 2. markFocus passes
        // over every object whose part is nonzero.
        AccessibilityObject menu;
        menu.element = picker.element;
        menu.top = picker.top;
        menu.part = 1;
        menu.role = AccessibilityRole::menu;
        menu.frame = picker.frame;
        menu.state.disabled = picker.state.disabled;
        menu.state.offscreen = true; // closed
        for (std::size_t i = 0; i < options.size(); ++i) {
            AccessibilityObject item;
            item.element = menu.element;
            item.top = menu.top;
            item.frame = menu.frame;
            // Items copy the menu's state, so they are offscreen and disabled just as it is.
            item.state = menu.state;
            item.part = int(i) + 2;
            item.role = AccessibilityRole::menuItem;
            item.name = labelText(options[i].label, *picker.element);
            item.state.checkable = true;
            item.state.checked = item.state.selected = chosen == i;
            // Activating an item calls the picker's selection setter with that option's tag, both
            // captured by value.
            item.activate = [set = model.selection.set, tag = options[i].tag] { set(tag); };
            menu.children.push_back(std::move(item));
        }
        return menu;
    }

    AccessibilityObject combined(const Element& element, const Pending& pending, AccessibilityTraits traits) {
        // Without an explicit behaviour the subtree is combined into one object. The role starts
        // as group for contain and as static text otherwise, and the first trait found in this
        // order replaces it: modal, button, link, toggle, image, header.
        const auto behavior = pending.fields.children.value_or(AccessibilityChildBehavior::combine);
        AccessibilityRole role = behavior == AccessibilityChildBehavior::contain
                                     ? AccessibilityRole::group
                                     : AccessibilityRole::staticText;
        if (has(traits, AccessibilityTraits::isModal))
            role = AccessibilityRole::dialog;
        else if (has(traits, AccessibilityTraits::isButton))
            role = tabs_ ? AccessibilityRole::tab : AccessibilityRole::button;
        else if (has(traits, AccessibilityTraits::isLink))
            role = AccessibilityRole::link;
        else if (has(traits, AccessibilityTraits::isToggle))
            role = AccessibilityRole::checkBox;
        else if (has(traits, AccessibilityTraits::isImage))
            role = AccessibilityRole::image;
        else if (has(traits, AccessibilityTraits::isHeader))
            role = AccessibilityRole::heading;
        auto object = make(element, pending, role);
        // Only contain keeps the children as objects; the other behaviours flatten the subtree
        // into a name.
        if (behavior == AccessibilityChildBehavior::contain) {
            walkChildren(element, object.children);
            return object;
        }
        // A label from a modifier stands as the name.
        if (!object.name.empty()) return object;
        if (behavior == AccessibilityChildBehavior::ignore) {
            object.name = joined(texts(element), " ");
            return object;
        }
        // The children are built only to read their names and are then dropped. A text "Volume"
        // and a check box "Mute" with value "0" give "Volume, Mute, 0".
        std::vector<AccessibilityObject> inside;
        walkChildren(element, inside);
        std::vector<std::string> names;
        for (const auto& child : inside) {
            names.push_back(child.name);
            if (child.role == AccessibilityRole::checkBox || !child.value.empty())
                names.push_back(child.value);
        }
        object.name = joined(names, ", ");
        return object;
    }

    void leaf(const Element& element, const Pending& pending, AccessibilityTraits traits,
              std::vector<AccessibilityObject>& out) const {
        const auto text = element.node().text();
        const bool image = element.node().typeName() == "Image" || has(traits, AccessibilityTraits::isImage);
        // A leaf with neither text nor a label makes no object.
        if (!(text && !text->empty()) && !pending.fields.label) return; // shapes, colours, unlabelled images
        auto role = image                                        ? AccessibilityRole::image
                    : has(traits, AccessibilityTraits::isHeader) ? AccessibilityRole::heading
                                                                 : AccessibilityRole::staticText;
        auto object = make(element, pending, role);
        // A label modifier wins over the leaf's own text.
        if (object.name.empty() && text) object.name = *text;
        out.push_back(std::move(object));
    }

    // The tab bar (its first part) is a tab list of tabs; the shown tab's content follows it.
    void tabView(const Element& element, std::vector<AccessibilityObject>& out) {
        // Single-child wrappers are stepped through down to the view holding the bar and the
        // content; a view with no parts gives nothing.
        const Element* body = &element;
        while (body->children().size() == 1)
            body = body->children().front().get();
        const auto& parts = body->children();
        if (parts.empty()) return;
        // The tab list is made from the bar's element with nothing pending. tabs_ stays set only
        // while the bar is walked, so buttons inside it become tabs and no others do.
        auto list = make(*parts.front(), {}, AccessibilityRole::tabList);
        tabs_ = true;
        walk(*parts.front(), {}, list.children);
        tabs_ = false;
        out.push_back(std::move(list));
        for (std::size_t i = 1; i < parts.size(); ++i)
            walk(*parts[i], {}, out);
    }

    std::map<const Element*, QWidget*> widgets_;
    bool tabs_ = false;
    const Element* outOfSight_ = nullptr; // the row out of sight being walked
    graphics::CGRect outOfSightFrame_;
};

// Pre-order, skipping only views of type Hidden; elements hidden in other ways are still
// collected.
void collectFocusTargets(const Element& element, std::vector<const Element*>& out) {
    if (element.node().typeName() == "Hidden") return;
    if (detail::isFocusTarget(element)) out.push_back(&element);
    for (const auto& child : element.children())
        collectFocusTargets(*child, out);
}

// Marks which objects the keyboard focus can rest on, and rests on: the innermost object
// whose element holds the focus target, or between whose modifiers it lies.
void markFocus(AccessibilityObject& root, const Element* focused, const std::vector<const Element*>& targets) {
    // The first pass indexes each object with part 0 by its element, and by every ancestor from
    // its element's parent up to its top. For ancestors, emplace keeps the first object indexed.
    std::unordered_map<const Element*, AccessibilityObject*> byElement, byModifier;
    std::vector<AccessibilityObject*> todo{&root};
    while (!todo.empty()) {
        auto* object = todo.back();
        todo.pop_back();
        if (object->part == 0 && object->element) {
            byElement[object->element] = object;
            // The modifiers it was made of lie between its top and its element.
            for (const Element* e = object->element; e != object->top && e->parent(); ) {
                e = e->parent();
                byModifier.emplace(e, object);
            }
        }
        for (auto& child : object->children)
            todo.push_back(&child);
    }
    // The nearest object going out from the target.
    auto owner = [&](const Element* target) -> AccessibilityObject* {
        // At each step outward the element index is checked before the modifier index, and the
        // first hit is the owner.
        for (const Element* e = target; e; e = e->parent()) {
            if (auto it = byElement.find(e); it != byElement.end()) return it->second;
            if (auto it = byModifier.find(e); it != byModifier.end()) return it->second;
        }
        return nullptr;
    };
    for (const Element* target : targets) {
        auto* object = owner(target);
        // A target with no owner, or owned by the window object, marks nothing.
        if (!object || object->role == AccessibilityRole::window) continue;
        // A disabled owner stays unfocusable, though it is still marked focused when it holds the
        // focus.
        object->state.focusable = !object->state.disabled;
        if (target == focused) object->state.focused = true;
    }
}

} // namespace

// The tree is built afresh from the graph as it stands. The root spans from the origin to the
// graph's size, its children are walked with nothing pending, and focus is marked only once the
// whole tree exists.
AccessibilityObject accessibilityTree(Graph& graph) {
    Builder builder(graph);
    AccessibilityObject root;
    root.element = &graph.root();
    root.role = AccessibilityRole::window;
    root.frame = {{0, 0}, graph.size()};
    builder.walkChildren(graph.root(), root.children);
    std::vector<const Element*> targets;
    collectFocusTargets(graph.root(), targets);
    markFocus(root, EventDispatcher(graph).focusedElement(), targets);
    return root;
}

} // namespace ui
