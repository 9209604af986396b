/*
 * Checks ViewKit::textEditorStyle by hosting a text editor whose style sits behind a shared
 * pointer. EditorHost changes the style by writing through that pointer and bumping a "version"
 * state kept in the handles, which makes Editor re-evaluate with the new style. The tests compare
 * renders, sample border pixels, watch whether the editor widget survives a restyle, and check the
 * dark scheme.
 */
#include "Handles.h"

#include "ViewKit/TextEditorStyle.h"

#include "ui/Color.h"
#include "ui/EnvironmentKeys.h"
#include "ui/TestHost.h"
#include "ui/TextEditorWidget.h"
#include "ui/ViewContext.h"

#include <QImage>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ViewKit::TextEditorStyle;

struct Editor {
    std::shared_ptr<TextEditorStyle> style;
    uitest::HandlesPtr<int> handles;
    ui::View body(ui::ViewContext& ctx) const {
        auto text = ctx.state<std::string>("text", "Notes");
        auto version = ctx.state<int>("version", 0); // bumped to rebuild with the current style
        // Registered so that EditorHost can reach the state from outside the body.
        handles->keep("version", version);
        // A 100 by 60 editor, padded by 10, inside the 120 by 80 host.
        return ViewKit::textEditorStyle(ui::TextEditor(text.binding()), *style).frame(100, 60).padding(10);
    }
};

struct EditorHost {
    std::shared_ptr<TextEditorStyle> style;
    uitest::HandlesPtr<int> handles = std::make_shared<uitest::Handles<int>>();
    ui::TestHost host;

    // host is declared after style and handles, so both exist when Editor is built from them.
    explicit EditorHost(TextEditorStyle initial)
        : style(std::make_shared<TextEditorStyle>(initial))
        , host(ui::View(Editor{style, handles}), {120, 80}) {}

    // The style is written before the bump, so the re-evaluation the bump causes reads the new
    // one.
    void restyle(TextEditorStyle next) {
        *style = next;
        (*handles)["version"].set((*handles)["version"].value() + 1);
        host.update();
    }
    ui::TextEditorWidget* widget() const { return host.widgetContainer()->findChild<ui::TextEditorWidget*>(); }
};

} // namespace

TEST(TextEditorStyleTest, AutomaticAndPlainAreTheBareEditor) {
    const auto render = [](TextEditorStyle style) {
        EditorHost editor(style);
        return editor.host.render();
    };
    // automatic and plain must draw the same pixels, and roundedBorder must draw something else.
    // Its default line is 0.5 wide, in primary at 0.17 opacity.
    EXPECT_EQ(render(TextEditorStyle::automatic()), render(TextEditorStyle::plain()));
    EXPECT_NE(render(TextEditorStyle::plain()), render(TextEditorStyle::roundedBorder()));
    EXPECT_EQ(TextEditorStyle::roundedBorder().width(), 0.5);
    EXPECT_EQ(TextEditorStyle::roundedBorder().color(), ui::Color::primary.opacity(0.17));
}

TEST(TextEditorStyleTest, TheBorderIsCentredOnTheEdgeAndAZeroWidthOnlyClips) {
    EditorHost thick(TextEditorStyle::roundedColorBorder(ui::Color::blue, 2));
    const QImage image = thick.host.render(1, Qt::white);
    // The editor spans 10…110 × 10…70: one point of the line outside it, one inside.
    const auto blueAt = [&](int x, int y) { return QColor(image.pixel(x, y)).blue() > 200 && QColor(image.pixel(x, y)).red() < 80; };
    // A 2-wide line centred on x = 10 covers pixels 9 and 10 and leaves pixels 8 and 12 clear.
    EXPECT_TRUE(blueAt(9, 40));
    EXPECT_TRUE(blueAt(10, 40));
    EXPECT_FALSE(blueAt(8, 40));
    EXPECT_FALSE(blueAt(12, 40));

    EditorHost none(TextEditorStyle::roundedColorBorder(ui::Color::blue, 0));
    const QImage clipped = none.host.render(1, Qt::green);
    // With zero width the rounded corner still clips, so the green background shows at the
    // editor's corner pixel.
    EXPECT_EQ(QColor(clipped.pixel(10, 10)), QColor(Qt::green)) << "the corner is clipped";
    EXPECT_FALSE(QColor(clipped.pixel(9, 40)).blue() > 200) << "no line";
}

TEST(TextEditorStyleTest, OnlyAChangeOfFrameKindMakesANewEditor) {
    EditorHost editor(TextEditorStyle::plain());
    const QPointer<ui::TextEditorWidget> first = editor.widget();
    ASSERT_NE(first, nullptr);
    // Delivers pending deferred-delete events, so the QPointer turns null once the old widget is
    // really gone.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    editor.restyle(TextEditorStyle::automatic());
    settle();
    // Going from plain to automatic keeps the frame kind, so the same widget stays.
    EXPECT_EQ(editor.widget(), first.data()) << "the same editor, with its undo";
    editor.restyle(TextEditorStyle::roundedBorder());
    settle();
    EXPECT_TRUE(first.isNull()) << "the old editor went";
    EXPECT_NE(editor.widget(), nullptr) << "a new one shows the same text";
}

TEST(TextEditorStyleTest, InTheDarkSchemeTheEditorIsDarkAndTheRoundedBorderShowsOnIt) {
    const std::string text = "Notes";
    // A fixed text, and a setter that drops writes.
    const ui::Binding<std::string> binding([text] { return text; }, [](std::string) {});
    ui::EnvironmentValues dark;
    dark.set<ui::ColorSchemeKey>(ui::ColorScheme::dark);
    ui::TestHost host(ViewKit::textEditorStyle(ui::TextEditor(binding), TextEditorStyle::roundedBorder())
                          .frame(100, 60)
                          .padding(10),
                      {120, 80}, dark);
    host.update();
    const QColor window(50, 50, 50);
    const QImage image = host.render(2, window);
    // At scale 2 the editor spans 20 to 220 across and 20 to 140 down, so this pixel is well
    // inside it.
    const QColor inside = image.pixelColor(200, 100);
    EXPECT_LT(inside.lightness(), 40) << "a dark editor";
    // The frame, half a point wide on the left edge (20 pixels in): lighter than the editor
    // inside it and than the window outside it.
    EXPECT_GT(image.pixelColor(20, 80).lightness(), inside.lightness() + 8);
    EXPECT_GT(image.pixelColor(19, 80).lightness(), window.lightness() + 3);
}
