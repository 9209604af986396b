// A mask that covers a view leaves it as it is, also where the view's edges fall between
// pixels: the edge is antialiased once, not once by the view and again by the mask.
#include "ui/Gradient.h"
#include "ui/Rectangle.h"
#include "ui/RoundedRectangle.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/Text.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Slats side by side that tile the rectangle they are drawn in, the last one cut at its edge.
struct Slats : ui::Shape<Slats> {
    double width = 10;
    ui::Path path(const graphics::CGRect& rect) const {
        std::vector<graphics::CGRect> slats;
        for (double y = rect.minY(); y < rect.maxY(); y += width)
            slats.push_back({{rect.minX(), y}, {rect.width(), std::min(width, rect.maxY() - y)}});
        ui::Path path;
        path.addRects(slats);
        return path;
    }
};

// A card between pixels: a rounded background and a label.
ui::View card() {
    return ui::ZStack({ui::RoundedRectangle(10).fill(ui::Color(0.1, 0.25, 0.95)),
                       ui::View(ui::Text::verbatim("Card")).foregroundColor(ui::Color::white)})
        .frame(91.5, 63.25);
}

QImage render(const ui::View& content, double scale) {
    ui::TestHost host(content.offset(10.25, 10.5).frame(120, 90, ui::Alignment::topLeading), {120, 90});
    return host.render(scale);
}

struct Difference {
    int largest = 0;
    int pixels = 0; // differing by more than two levels
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            d.largest = std::max(d.largest, most);
            d.pixels += most > 2;
        }
    return d;
}

ui::View leftToRight(std::vector<ui::Gradient::Stop> stops) {
    return ui::Rectangle().fill(
        ui::LinearGradient(std::move(stops), ui::UnitPoint::leading, ui::UnitPoint::trailing));
}

} // namespace

TEST(MaskEdgeTest, AMaskThatCoversAViewBetweenPixelsKeepsItsEdgesAndAPartialOneStillCuts) {
    const std::vector<std::pair<std::string, ui::View>> covering = {
        {"a rectangle", ui::Rectangle().fill(ui::Color::black)},
        {"slats", Slats{}.fill(ui::Color::black)},
        {"a turned rectangle in a group",
         ui::ZStack({ui::View(ui::Color::clear), ui::Rectangle().fill(ui::Color::black)})
             .rotationEffect(ui::Angle::degrees(0))
             .compositingGroup()},
        {"a gradient opaque across the view, clear past it", leftToRight({{ui::Color::black, -1},
                                                                          {ui::Color::black, 1.6},
                                                                          {ui::Color::clear, 1.6},
                                                                          {ui::Color::clear, 2}})},
    };
    for (const double scale : {1.0, 2.0}) {
        const QImage plain = render(card(), scale);
        for (const auto& [name, mask] : covering) {
            const Difference d = compare(plain, render(card().mask(mask), scale));
            EXPECT_LE(d.largest, 2) << name << " at " << scale << "x, on " << d.pixels << " pixels";
        }
    }

    // Masks that do not cover the view still hide what they leave out, at their own edges.
    const QImage plain = render(card(), 1);
    const QImage half = render(
        card().mask(ui::Rectangle().fill(ui::Color::black).frame(40, 63.25), ui::Alignment::leading), 1);
    EXPECT_EQ(half.pixel(80, 40), qRgb(255, 255, 255)) << "right of the mask";
    EXPECT_EQ(half.pixel(20, 40), plain.pixel(20, 40));
    const QImage faint = render(card().mask(ui::Rectangle().fill(ui::Color::black.opacity(0.5))), 1);
    EXPECT_NEAR(qRed(faint.pixel(60, 40)), (qRed(plain.pixel(60, 40)) + 255) / 2, 3) << "a translucent mask";
    // A gradient that turns clear inside the view fades it there.
    const QImage fading = render(card().mask(leftToRight({{ui::Color::black, 0}, {ui::Color::clear, 1}})), 1);
    EXPECT_GT(qRed(fading.pixel(90, 40)), qRed(plain.pixel(90, 40)) + 100);
    EXPECT_LT(qRed(fading.pixel(14, 40)), qRed(plain.pixel(14, 40)) + 20);
}
