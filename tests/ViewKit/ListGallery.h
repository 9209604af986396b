// The list building blocks together, for looking at by eye: rendered offscreen and shown in a
// window on a virtual screen.
#pragma once

#include "ViewKit/ListAction.h"
#include "ViewKit/ListCard.h"
#include "ViewKit/ListHeader.h"
#include "ViewKit/ListMultiPicker.h"
#include "ViewKit/ListPicker.h"
#include "ViewKit/ListPickerItem.h"
#include "ViewKit/ListSectionTitle.h"
#include "ViewKit/ListShelfSection.h"
#include "ViewKit/NavigationButton.h"
#include "ViewKit/TextEditorStyle.h"

#include "ui/Color.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/ForEach.h"
#include "ui/Image.h"
#include "ui/Spacer.h"
#include "ui/Stack.h"
#include "ui/Text.h"

#include <QImage>
#include <QPainter>

#include <string>

namespace viewkit_testing {


// Pixels are premultiplied ARGB, one colour all over, with a 40-point circle whose bounds (x 40 to
// 80, y 10 to 50) centre it in the 120 by 60 image.
inline ui::Image headerImage() {
    QImage pixels(120, 60, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(QColor(0x2f, 0x80, 0xed));
    QPainter painter(&pixels);
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(40, 10, 40, 40));
    // Painting must be ended before the QImage is wrapped, or the wrapper may take it while the
    // painter still holds it.
    painter.end();
    return ui::Image(graphics::Image(pixels));
}

// A padded title with a Rename button whose action does nothing, so the card can be drawn without
// side effects.
inline ui::View card(const std::string& title) {
    return ViewKit::ListCard([title] { return ui::View(ui::Text::verbatim(title)).padding(12); },
                             [] { return ui::View(ui::Button("Rename", [] {})); });
}

inline ui::View editor(const std::string& text, const ViewKit::TextEditorStyle& style) {
    // The getter always returns the captured text and the setter drops edits, so the editor shows
    // the given text and nothing else.
    const ui::Binding<std::string> binding([text] { return text; }, [](std::string) {});
    // At 80 by 44, the four-line text in the gallery is taller than the editor.
    return ViewKit::textEditorStyle(ui::TextEditor(binding), style).frame(80, 44);
}

// The defaulted equality compares id and name member by member.
struct Crop {
    int id;
    std::string name;
    bool operator==(const Crop&) const = default;
};

inline ui::View cropRow(const Crop& crop, bool selected) {
    // The spacer pushes the checkmark to the trailing edge of the row.
    return ui::HStack({ui::View(ui::Text::verbatim(crop.name)), ui::Spacer(), ViewKit::checkmark(selected)});
}

// A picker of titled sections beside one of untitled sections.
inline ui::View pickers() {
    const Crop apple{1, "Apple"}, pear{2, "Pear"}, hazel{3, "Hazel"}, oat{4, "Oat"}, rye{5, "Rye"};
    // A constant selection: the single picker always shows Pear as chosen, and the multi picker
    // below shows Apple and Oat.
    const ui::Binding<Crop> one([pear] { return pear; }, [](Crop) {});
    const ui::Binding<std::vector<Crop>> many([apple, oat] { return std::vector<Crop>{apple, oat}; },
                                              [](std::vector<Crop>) {});
    using Section = ViewKit::ListPickerSection<Crop>;
    // Top-aligned with a gap of 12; the multi picker's sections have empty titles, which makes
    // them the untitled ones.
    return ui::HStack(
        ui::VerticalAlignment::top, 12,
        {ui::View(ViewKit::ListPicker<Crop>({Section("Fruit", {apple, pear}), Section("Nuts", {hazel})}, one,
                                            false, false, cropRow))
             .frame(170, 170),
         ui::View(ViewKit::ListMultiPicker<Crop>({Section("", {apple, pear}), Section("", {oat, rye})}, many,
                                                 cropRow))
             .frame(170, 170)});
}

inline ui::View gallery() {
    // Leading-aligned with a gap of 10; every action and binding in the gallery is inert, so it
    // only draws.
    return ui::VStack(
        ui::HorizontalAlignment::leading, 10,
        {ViewKit::listHeader(headerImage(), 60),
         ViewKit::ListSectionTitle{"Today", nullptr, true},
         ui::HStack(ui::VerticalAlignment::center, 12, {card("Buy milk"), card("Call the bank")}).padding(16),
         ViewKit::ListSubtitle{"Two goals left, one of them with a rather long subtitle that gets cut", nullptr},
         ViewKit::ListShelfSection(
             20, [] { return ui::View(ui::Text::verbatim("Shelf")).font(ui::Font::headline()); },
             [] { return ui::ForEach(1, 8, [](int i) { return card("Item " + std::to_string(i)); }); }),
         ui::View(ViewKit::NavigationButton{[] {}, [] { return ui::View(ui::Text::verbatim("Settings")); }})
             .padding(ui::EdgeSet::horizontal, 16),
         ui::HStack(ui::VerticalAlignment::center, 16,
                    {ViewKit::ListAction::call("+49 30 1234").button(), ViewKit::ListAction::copy("text").button(),
                     ViewKit::ListAction::email("a@b.org").button(),
                     ViewKit::ListAction::open("https://example.org").button()})
             .padding(ui::EdgeSet::horizontal, 16),
         ui::HStack(ui::VerticalAlignment::center, 12,
                    {editor("automatic\nwith more\nlines than\nit shows", ViewKit::TextEditorStyle::automatic()),
                     editor("plain", ViewKit::TextEditorStyle::plain()),
                     editor("rounded", ViewKit::TextEditorStyle::roundedBorder()),
                     editor("coloured", ViewKit::TextEditorStyle::roundedColorBorder(ui::Color::accentColor, 2))})
             .padding(16),
         pickers().padding(ui::EdgeSet::horizontal, 16)});
}

} // namespace viewkit_testing
