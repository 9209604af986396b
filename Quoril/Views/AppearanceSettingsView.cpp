/*
 * Shows the dock icon choices as a row of buttons inside a grouped form section. Each button
 * writes its icon to the dockIcon preference. The chosen button gets a ring and the selected
 * trait, and whenever the stored choice changes the application's icon image is set to match.
 */
#include "Views/AppearanceSettingsView.h"

#include "Prefs/Default.h"
#include "QuorilShared/DockIconKey.h"
#include "QuorilShared/MacAppIcon.h"
#include "desktop/Application.h"
#include "foundation/Bundle.h"
#include "graphics/Image.h"
#include "ui/Button.h"
#include "ui/ButtonStyle.h"
#include "ui/ForEach.h"
#include "ui/Form.h"
#include "ui/FormStyle.h"
#include "ui/HierarchicalShapeStyle.h"
#include "ui/Image.h"
#include "ui/RoundedRectangle.h"
#include "ui/Section.h"
#include "ui/Stack.h"
#include "ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace quoril {

namespace {

// The named image of the choice becomes the windows' icon; without one the bundle's own
// icon comes back.
void setApplicationIcon(MacAppIcon icon) {
    // A null image gives nullopt, which hands the icon back to the bundle.
    graphics::Image image = graphics::Image::named(*foundation::Bundle::main(), imageName(icon));
    desktop::Application::shared().setApplicationIconImage(image.isNull() ? std::nullopt
                                                                           : std::optional(std::move(image)));
}

// What a screen reader calls a choice: its colour ("Red"), as the image shows it.
std::string colourName(MacAppIcon icon) {
    std::string name = rawValue(icon);
    // Shifts the first letter from lower to upper case by ASCII offset, so "red" becomes "Red".
    if (!name.empty()) name[0] = char(name[0] - 'a' + 'A');
    return name;
}

ui::View iconButton(MacAppIcon icon, const Prefs::Default<MacAppIcon>& dockIcon, double cornerRadius) {
    // Compared against the stored preference on every rebuild, so the ring and the trait follow
    // the current choice.
    const bool chosen = dockIcon.wrappedValue() == icon;
    // The ring is inset by 3 inside the same rounded shape. An unchosen button gets an empty view,
    // so every button's label is built the same way.
    ui::View ring = chosen
                        ? ui::RoundedRectangle(cornerRadius, ui::RoundedCornerStyle::continuous)
                              .inset(3)
                              .stroke(ui::HierarchicalShapeStyle::secondary, ui::StrokeStyle{.lineWidth = 1.5})
                        : ui::View();
    ui::View label = ui::View(ui::Image(imageName(icon)).resizable()).scaledToFit().background(ring);
    // The action holds its own copy of the preference binding and writes the icon through it.
    return ui::View(ui::Button([dockIcon, icon] { dockIcon.setWrappedValue(icon); }, label))
        .buttonStyle(ui::PlainButtonStyle{})
        .accessibilityLabel(ui::Text::verbatim(colourName(icon)))
        .accessibilityAddTraits(chosen ? ui::AccessibilityTraits::isSelected : ui::AccessibilityTraits::none)
        .frame(60, 60)
        .id(id(icon));
}

} // namespace

ui::View AppearanceSettingsView::body(ui::ViewContext& ctx) const {
    // Bound to the view's context, so a stored change rebuilds the body.
    Prefs::Default<MacAppIcon> dockIcon(ctx, "dockIcon", quoril::dockIcon());
    std::vector<ui::View> buttons;
    for (MacAppIcon icon : allMacAppIcons)
        buttons.push_back(iconButton(icon, dockIcon, cornerRadius));
    ui::View icons = ui::View(ui::HStack(ui::VerticalAlignment::center, std::nullopt, std::move(buttons)))
                         .onChange(dockIcon.wrappedValue(), [](MacAppIcon now) { setApplicationIcon(now); });
    // fixedSize(false, true) keeps the form at its ideal height while the width follows the
    // window.
    return ui::VStack(ui::HorizontalAlignment::center, 0,
                      {ui::View(ui::Form(ui::View(ui::Section(ui::Text("Dock Icon"), icons))))
                           .formStyle(ui::FormStyle::grouped)
                           .fixedSize(false, true)});
}

} // namespace quoril
