// A list's sections: a title reads as the heading of its rows, not as one more row, and sections
// without a title are set apart by space.
#include "ui/ForEach.h"
#include "ui/List.h"
#include "ui/Section.h"
#include "ui/TestHost.h"
#include "ui/Text.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

ui::View rows(std::vector<std::string> names) {
    return ui::ForEach(names, [](const std::string& name) { return name; },
                       [](const std::string& name) { return ui::View(ui::Text::verbatim(name)); });
}

graphics::CGRect rowOf(ui::TestHost& host, const std::string& text) {
    ui::Element* e = host.findByText(text);
    while (e && e->node().typeName() != "ListRow")
        e = e->parent();
    return host.frame(e);
}

// The darkest grey inside a frame of the image.
int darkest(const QImage& image, const graphics::CGRect& frame) {
    int least = 255;
    for (int y = int(frame.minY()); y < int(frame.maxY()); ++y)
        for (int x = int(frame.minX()); x < int(frame.maxX()); ++x)
            least = std::min(least, QColor(image.pixel(x, y)).lightness());
    return least;
}

// Whether a line is drawn across the row of pixels at `y`.
bool lineAt(const QImage& image, int y) {
    for (int x = 20; x < 200; ++x)
        if (QColor(image.pixel(x, y)).lightness() > 250) return false;
    return true;
}

} // namespace

TEST(ListSectionTest, ATitleReadsAsAHeadingAndSectionsWithoutOneArePartedBySpace) {
    ui::TestHost host(ui::List({ui::Section(ui::Text::verbatim("Fruit"), {rows({"Apple", "Pear"})}),
                                ui::Section(ui::Text::verbatim("Nuts"), {rows({"Hazel"})}),
                                ui::Section(std::vector<ui::View>{rows({"Oat"})}),
                                ui::Section(std::vector<ui::View>{rows({"Rye"})})}),
                      {300, 400});
    host.update();
    const auto text = [&](const std::string& name) { return host.frame(host.findByText(name)); };
    const QImage image = host.render(1, Qt::white);

    // Smaller and dimmer than a row's text.
    EXPECT_LT(text("Fruit").height(), text("Apple").height());
    EXPECT_GT(darkest(image, text("Nuts")), darkest(image, text("Hazel")) + 40);
    // Room above a heading, little below it: it belongs to the rows after it.
    const double above = text("Nuts").minY() - text("Pear").maxY();
    const double below = text("Hazel").minY() - text("Nuts").maxY();
    const double betweenRows = text("Pear").minY() - text("Apple").maxY();
    EXPECT_GT(above, betweenRows + 8);
    EXPECT_LT(below, above);
    // Untitled sections stand apart by more than rows do.
    EXPECT_GE(rowOf(host, "Rye").minY() - rowOf(host, "Oat").maxY(), 10);
    EXPECT_GE(rowOf(host, "Oat").minY() - rowOf(host, "Hazel").maxY(), 10);
    EXPECT_EQ(rowOf(host, "Pear").minY(), rowOf(host, "Apple").maxY());

    // Lines part the rows of a section, not a heading from its rows nor a section from the next.
    EXPECT_TRUE(lineAt(image, int(rowOf(host, "Apple").maxY()) - 1));
    EXPECT_FALSE(lineAt(image, int(rowOf(host, "Fruit").maxY()) - 1));
    EXPECT_FALSE(lineAt(image, int(rowOf(host, "Pear").maxY()) - 1));
    EXPECT_FALSE(lineAt(image, int(rowOf(host, "Hazel").maxY()) - 1));
}
