/*
 * Wraps a root view so that the presentations its subtree publishes under PresentationsKey are
 * drawn over the whole window, each one above the one before. wrap overlays a PresentationLayer
 * inside a WindowCoverNode, and the layer turns each Presentation into an alert panel, a sheet or
 * a full-screen cover over a backdrop that catches clicks. Presented content is wrapped again, so
 * it can present in turn at the next modal level. Buttons and Escape go through closingThen, which
 * dismisses before it runs the chosen action. chooseAlertButton and dismissTopmost act on the last
 * presentation in the list, which is the topmost.
 */
#include "ui/PresentationHost.h"

#include "controls/ControlLook.h"

#include "ui/Accessibility.h"

#include "ui/Button.h"
#include "ui/ButtonStyle.h"
#include "ui/Color.h"
#include "ui/Element.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Font.h"
#include "ui/Graph.h"
#include "ui/Layout.h"
#include "ui/Rectangle.h"
#include "ui/RoundedRectangle.h"
#include "ui/Stack.h"
#include "ui/ViewContext.h"
#include "ui/ViewNodes.h"

#include <algorithm>

namespace ui {
namespace {

// The alert panel's fixed width in points; its height follows its content.
constexpr CGFloat alertWidth = 260;
// Shared by the alert panel and the sheet's background.
constexpr CGFloat cornerRadius = 10;

// Closes the presentation, then runs what the user chose, so an action may present again.
Button::Action closingThen(const Presentation& presentation, Button::Action action) {
    // Captures copies of the dismiss and action callables, so the closure does not depend on the
    // Presentation it was built from; either one may be empty and is then skipped.
    return [dismiss = presentation.dismiss, action = std::move(action)] {
        if (dismiss) dismiss();
        if (action) action();
    };
}

// Swallows the clicks meant for the content beneath.
View backdrop(double dimming) {
    // The content shape makes the whole area hit-testable even at dimming 0, as the cover uses,
    // and the empty tap handler consumes the tap.
    return View(Color::black.opacity(dimming)).contentShape(Rectangle()).onTapGesture([] {});
}

// Escape closes a sheet or cover: a shortcut without anything to see.
View escapeCloses(const Presentation& presentation) {
    // A hidden, zero-sized button with empty text still carries the cancel shortcut; with no
    // action, it only dismisses.
    return View(Button(Text(std::string()), closingThen(presentation, {})))
        .keyboardShortcut(KeyboardShortcut::cancelAction)
        .frame(0, 0)
        .hidden();
}

// Picks a dark gray under the dark color scheme and a near-white under any other scheme.
Color panelColor(const EnvironmentValues& environment) {
    return environment.get<ColorSchemeKey>() == ColorScheme::dark ? Color(0.17, 0.17, 0.18) : Color(0.97, 0.97, 0.97);
}

View alertPanel(const Presentation& presentation) {
    const Alert& alert = *presentation.alert;
    const int defaultIndex = alert.defaultIndex();
    const int cancelIndex = alert.cancelIndex();
    std::vector<View> buttons;
    for (int i = 0; i < int(alert.buttons.size()); ++i) {
        const auto& b = alert.buttons[std::size_t(i)];
        // A maxWidth of 1e9 lets each label stretch to the width its row offers, so the buttons
        // share the width instead of hugging their labels.
        View button = View(Button(b.role, closingThen(presentation, b.action), b.label.frame([] { FlexibleFrame f; f.maxWidth = 1e9; return f; }())))
                          .buttonStyle(i == defaultIndex ? AnyButtonStyle(BorderedProminentButtonStyle{})
                                                         : AnyButtonStyle(BorderedButtonStyle{}));
        // When one button is both default and cancel, this branch gives it only the default
        // shortcut; the hidden button below adds the cancel shortcut.
        if (i == defaultIndex)
            button = button.keyboardShortcut(KeyboardShortcut::defaultAction);
        else if (i == cancelIndex)
            button = button.keyboardShortcut(KeyboardShortcut::cancelAction);
        buttons.push_back(button);
    }
    // The only button is also the way out by Escape.
    if (cancelIndex == defaultIndex && cancelIndex >= 0)
        buttons.push_back(View(Button(Text(std::string()),
                                      closingThen(presentation, alert.buttons[std::size_t(cancelIndex)].action)))
                              .keyboardShortcut(KeyboardShortcut::cancelAction)
                              .frame(0, 0)
                              .hidden());
    // Counts the alert's buttons, not the views, so the hidden Escape button never tips the
    // choice: two buttons sit side by side with 8 points between them, while three or more stack
    // with 6.
    View row = alert.buttons.size() <= 2 ? View(HStack(VerticalAlignment::center, 8, buttons))
                                         : View(VStack(HorizontalAlignment::center, 6, buttons));
    std::vector<View> parts{View(alert.title).font(Font::headline()).multilineTextAlignment(TextAlignment::center)};
    if (alert.message) parts.push_back(alert.message->font(Font::callout()).multilineTextAlignment(TextAlignment::center));
    parts.push_back(row.padding(EdgeSet::top, 6));
    // The panel is marked modal and labelled with the title, so assistive tools treat the alert as
    // one dialog.
    return View(VStack(HorizontalAlignment::center, 8, std::move(parts)))
        .padding(16)
        .frame(alertWidth, std::nullopt)
        .background(RoundedRectangle(cornerRadius).fill(panelColor(presentation.environment ? *presentation.environment : EnvironmentValues())))
        .overlay(RoundedRectangle(cornerRadius).strokeBorder(Color::gray.opacity(0.4), 0.5))
        .shadow(Color::black.opacity(0.3), 12, 0, 4)
        .accessibilityElement(AccessibilityChildBehavior::contain)
        .accessibilityAddTraits(AccessibilityTraits::isModal)
        .accessibilityLabel(alert.title);
}

// The presentation's content in the presenting view's environment, able to dismiss itself and
// to present in turn (shown over it).
View presentedContent(const Presentation& presentation, int level) {
    // Falls back to default values when the presenter supplied no environment.
    EnvironmentValues environment = presentation.environment ? *presentation.environment : EnvironmentValues();
    // A sheet shown from a list's row is no row itself.
    environment.set<detail::InListRowsKey>(false);
    // Wrapping again lets the content present its own presentations; DismissKey gives it its own
    // way to close, and ModalLevelKey tells its presentations which level to start above.
    return PresentationHost::wrap(presentation.content)
        .environment<DismissKey>(DismissAction(presentation.dismiss))
        .environment<ModalLevelKey>(level)
        .environment(environment);
}

// The backdrop's dimming differs by kind: 0.15 for an alert, 0.25 for a sheet, 0 for a cover.
View presentationView(const Presentation& presentation, int level) {
    const EnvironmentValues environment = presentation.environment ? *presentation.environment : EnvironmentValues();
    switch (presentation.kind) {
    case Presentation::Kind::alert:
        return ZStack({backdrop(0.15), alertPanel(presentation)})
            .environment<ModalLevelKey>(level)
            .environment(environment);
    // The padding sits outside the rounded background, so the sheet keeps a 20-point margin from
    // the window.
    case Presentation::Kind::sheet:
        return ZStack({backdrop(0.25), escapeCloses(presentation).environment<ModalLevelKey>(level),
                       // Not clipped: what the sheet presents may reach beyond it.
                       presentedContent(presentation, level)
                           .background(RoundedRectangle(cornerRadius)
                                           .fill(panelColor(environment))
                                           .shadow(Color::black.opacity(0.35), 16, 0, 6))
                           .padding(20)
                           .accessibilityElement(AccessibilityChildBehavior::contain)
                           .accessibilityAddTraits(AccessibilityTraits::isModal)});
    // The cover stretches to the whole window on an opaque panel color.
    case Presentation::Kind::fullScreenCover:
        return ZStack({backdrop(0), escapeCloses(presentation).environment<ModalLevelKey>(level),
                       presentedContent(presentation, level)
                           .frame([] { FlexibleFrame f; f.maxWidth = 1e9; f.maxHeight = 1e9; return f; }())
                           .background(panelColor(environment))
                           .accessibilityElement(AccessibilityChildBehavior::contain)
                           .accessibilityAddTraits(AccessibilityTraits::isModal)});
    }
    // Reached only for a kind the switch does not list; it yields an empty view.
    return View();
}

// Lays its content over the whole window, wherever the view it stands over is and whatever
// its size: a presentation dims everything behind it.
class WindowCoverNode final : public detail::WrapperNode {
public:
    using WrapperNode::WrapperNode;
    std::string_view typeName() const override { return "WindowCover"; }
    // Takes the whole proposal and fills in any unspecified dimension.
    graphics::CGSize sizeThatFits(Element&, const ProposedViewSize& proposal) const override {
        return proposal.replacingUnspecifiedDimensions();
    }
    void placeChildren(Element& element, const ProposedViewSize&) const override {
        // Ignores the frame the element was given and uses the graph's size from the origin, so
        // the child covers the window even when the wrapped view is small or offset.
        const graphics::CGRect window{{0, 0}, element.graph().size()};
        detail::placeUnaryContent(element, window, ProposedViewSize(window.size), Alignment::center);
    }
};

// What one wrapped root draws over itself.
struct PresentationLayer {
    // In the order published; later entries are drawn above earlier ones.
    std::vector<Presentation> presentations;
    View body(ViewContext& ctx) const {
        if (presentations.empty()) return View();
        // Levels continue from the presenter's own level: at base 0, two presentations get levels
        // 1 and 2, and one presented from the level-1 content starts from base 1.
        const int base = ctx.environment<ModalLevelKey>();
        std::vector<View> shown;
        for (std::size_t i = 0; i < presentations.size(); ++i)
            shown.push_back(presentationView(presentations[i], base + int(i) + 1).id(presentations[i].id));
        return ZStack(std::move(shown));
    }
};

} // namespace

// An empty preference list gives a layer whose body is an empty view.
View PresentationHost::wrap(View root) {
    return root.overlayPreferenceValue(
        PresentationsKey{}, [](const std::vector<Presentation>& presentations) {
            return View(std::make_shared<WindowCoverNode>(View(PresentationLayer{presentations})));
        });
}

// The list is in drawing order, so back() is the topmost.
std::vector<Presentation> PresentationHost::presented(const Element& root) {
    return root.preferences().get<PresentationsKey>();
}

// Acts only when the topmost presentation is an alert, even if an alert lower down has a button
// with that title; among duplicate titles, the first one wins.
bool PresentationHost::chooseAlertButton(const Element& root, std::string_view title) {
    const auto shown = presented(root);
    if (shown.empty() || !shown.back().alert) return false;
    const auto& top = shown.back();
    for (const auto& button : top.alert->buttons) {
        if (button.title() != title) continue;
        closingThen(top, button.action)();
        return true;
    }
    return false;
}

// Returns true whenever anything is shown, even when a sheet or cover has no dismiss to call.
bool PresentationHost::dismissTopmost(const Element& root) {
    const auto shown = presented(root);
    if (shown.empty()) return false;
    // Closing an alert by the user chooses its cancel button when it has one.
    const auto& top = shown.back();
    if (top.alert) {
        const int cancel = top.alert->cancelIndex();
        // An alert without a cancel button is only dismissed and runs no action.
        closingThen(top, cancel >= 0 ? top.alert->buttons[std::size_t(cancel)].action : Button::Action())();
        return true;
    }
    if (top.dismiss) top.dismiss();
    return true;
}

} // namespace ui
