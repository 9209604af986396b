// Hosted editors take the colours of the views' colour scheme, whatever Qt's palette is, and
// scroll with the views' own thin bars.
#include "ui/EnvironmentKeys.h"
#include "ui/Frame.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/TextEditor.h"
#include "ui/TextEditorWidget.h"
#include "ui/TextField.h"

#include <QColor>
#include <QImage>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <string>

namespace {

ui::EnvironmentValues inScheme(ui::ColorScheme scheme) {
    ui::EnvironmentValues environment;
    environment.set<ui::ColorSchemeKey>(scheme);
    return environment;
}

ui::Binding<std::string> fixed(std::string text) {
    return ui::Binding<std::string>([text] { return text; }, [](std::string) {});
}

// The lightest and the darkest grey in a row of pixels.
std::pair<int, int> lightnessRange(const QImage& image, int y, int from, int to) {
    int least = 255, most = 0;
    for (int x = from; x < to; ++x) {
        const int l = QColor(image.pixel(x, y)).lightness();
        least = std::min(least, l);
        most = std::max(most, l);
    }
    return {least, most};
}

} // namespace

TEST(HostedLookTest, EditorsFollowTheColourSchemeAndScrollWithThinBarsWithoutArrows) {
    std::string lines;
    for (int i = 1; i <= 30; ++i)
        lines += "Line " + std::to_string(i) + "\n";
    for (const auto scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ui::ColorScheme::dark ? "dark" : "light");
        const bool dark = scheme == ui::ColorScheme::dark;
        ui::TestHost host(ui::View(ui::TextEditor(fixed(lines))).frame(160, 80), {160, 80}, inScheme(scheme));
        host.update();
        // On a backdrop of neither scheme, so that only the editor's own background counts.
        const QImage image = host.render(1, QColor(255, 0, 255));
        const QColor base = dark ? QColor(30, 30, 30) : QColor(Qt::white);
        EXPECT_EQ(QColor(image.pixel(120, 70)), base) << "the text background, right of the lines";
        // The text stands out of the background: light on dark, dark on light.
        const auto [least, most] = lightnessRange(image, 10, 4, 60);
        if (dark) {
            EXPECT_GT(most, 180);
        } else {
            EXPECT_LT(least, 80);
        }

        auto* editor = host.widgetContainer()->findChild<ui::TextEditorWidget*>();
        ASSERT_NE(editor, nullptr);
        QScrollBar* bar = editor->verticalScrollBar();
        ASSERT_TRUE(bar->isVisibleTo(editor)) << "thirty lines do not fit";
        EXPECT_EQ(bar->width(), 10) << "as thin as the views' indicators, with their inset";
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        option.sliderPosition = bar->value();
        EXPECT_TRUE(bar->style()
                        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                        .isEmpty())
            << "no arrow buttons";
        // At the top, the bar's lower end is the editor's background: no arrow, no groove.
        EXPECT_EQ(QColor(image.pixel(160 - 5, 78)), base);
        // The thumb at its top is drawn in the indicators' colour over the background.
        const int thumb = QColor(image.pixel(160 - 5, 10)).lightness();
        EXPECT_TRUE(dark ? thumb > base.lightness() + 30 : thumb < base.lightness() - 30) << thumb;
    }
}

TEST(HostedLookTest, AFieldsPlaceholderAndAVerticalFieldFollowTheSchemeToo) {
    const ui::View fields =
        ui::VStack({ui::View(ui::TextField("Name", fixed(""))).frame(160, 24),
                    ui::View(ui::TextField("Note", fixed("A note"), ui::Axis::vertical))});
    ui::TestHost dark(fields.frame(160, 80, ui::Alignment::topLeading), {160, 80},
                      inScheme(ui::ColorScheme::dark));
    dark.update();
    const QImage image = dark.render(1, QColor(255, 0, 255));
    // The note's background, right of its text, and its light text.
    EXPECT_EQ(QColor(image.pixel(150, 34)), QColor(30, 30, 30));
    EXPECT_GT(lightnessRange(image, 43, 2, 60).second, 180);
    // The placeholder is dimmer than text but still readable on the dark field.
    const auto [least, most] = lightnessRange(image, 12, 2, 60);
    EXPECT_GT(most, 90);
    EXPECT_LT(most, 200);
    EXPECT_LT(least, 60);
}
