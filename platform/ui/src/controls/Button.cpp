/*
 * Builds button views. Every public constructor forwards to the one taking role, action and label,
 * which wraps them in a ButtonModel held by a ButtonNode. When the node is evaluated, it reads a
 * per-element pressed flag and the button style from the environment, and lets the style draw the
 * body. It then adds a press gesture, a keyboard control and a keyboard shortcut target, all of
 * which run the same action and do nothing when the action is empty. buttonModel reads the model
 * back from a view made this way, and returns null for any other view.
 */
#include "ui/Button.h"

#include "PressGesture.h"
#include "ui/EventTargets.h"
#include "ui/Label.h"
#include "ui/ViewContext.h"

namespace ui {

namespace detail {

namespace {

class ButtonNode final : public CustomNodeBase {
public:
    explicit ButtonNode(ButtonModel model)
        : model_(std::move(model)) {}
    std::string_view typeName() const override { return "Button"; }
    // Found as a ui::Button (TestHost::findAllType); still unique to this node for reuse.
    std::type_index kind() const override { return typeid(Button); }
    const ButtonModel& model() const { return model_; }

    View evaluate(ViewContext& ctx) const override {
        // The "isPressed" state starts false. The press gesture's second callback sets it on touch
        // down and clears it on release, so the style's body can draw the pressed look.
        auto pressed = ctx.state<bool>("isPressed", false);
        const auto& style = ctx.environment<ButtonStyleKey>();
        // The action is copied into each closure, so the gesture, keyboard and shortcut handlers
        // keep working without the node.
        const auto action = model_.action;
        View body = style.makeBody({model_.label, model_.role, *pressed})
                        .gesture(PressGesture([action] { if (action) action(); },
                                              [pressed](bool down) { pressed.set(down); }))
                        .accessibilityAddTraits(AccessibilityTraits::isButton);
        // A keyboard activation of this control runs the same action as a press.
        body = keyboardControl(std::move(body), {KeyboardControl::Kind::button, [action] {
                                                     if (action) action();
                                                 }});
        return keyboardShortcutTarget(std::move(body), [action] {
            if (action) action();
        });
    }

private:
    ButtonModel model_;
};

View makeButton(ButtonModel model) {
    return View(std::make_shared<ButtonNode>(std::move(model)));
}

} // namespace

const ButtonModel* buttonModel(const View& view) {
    const auto* node = view.nodeAs<ButtonNode>();
    return node ? &node->model() : nullptr;
}

} // namespace detail

// A title alone becomes the label, with no role.
Button::Button(Text title, Action action)
    : Button(std::nullopt, std::move(action), View(std::move(title))) {}

Button::Button(Text title, std::optional<ButtonRole> role, Action action)
    : Button(role, std::move(action), View(std::move(title))) {}

// A title with a system image is shown through Label.
Button::Button(Text title, std::string systemImage, Action action)
    : Button(std::nullopt, std::move(action), Label(std::move(title), std::move(systemImage))) {}

Button::Button(Action action, View label)
    : Button(std::nullopt, std::move(action), std::move(label)) {}

Button::Button(std::optional<ButtonRole> role, Action action, View label)
    : View(detail::makeButton({std::move(label), role, std::move(action)})) {}

} // namespace ui
