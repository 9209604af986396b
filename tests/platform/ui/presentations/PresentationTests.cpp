/*
 * Checks alerts, sheets and full-screen covers presented by views hosted in ui::TestHost. The
 * views create bool state for each presentation and pass it to a shared Handles through keep. The
 * fixture's set writes that state and calls host.update, and value reads it back. Button and
 * dismissal actions append to a shared log that tests compare with expected sequences. Tests drive
 * the host with taps, key presses, chooseAlertButton and dismissPresentation, and inspect
 * presentations() and findByText. The last test renders a small presenter in a larger window to
 * check the dimming and centring.
 */
#include "ui/Alert.h"
#include "ui/Button.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Group.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/ViewContext.h"

#include "Handles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ui;
using uitest::Handles;

// The sheet's own content: it closes itself through the environment's dismiss action and can
// present an alert of its own.
struct SheetBody {
    std::shared_ptr<Handles<bool>> flags;
    // The Done button calls the dismiss action from the environment, which closes the sheet and
    // runs its onDismiss.
    View body(ViewContext& ctx) const {
        auto dismiss = ctx.environment<DismissKey>();
        auto confirm = ctx.state("confirm", false);
        // Registered on each body run, so the tests can read and write confirm after the sheet
        // opens.
        flags->keep("confirm", confirm);
        return VStack({View(Text(std::string("Sheet content"))),
                       View(Button("Done", [dismiss] { dismiss(); })),
                       View(Button("Ask", [confirm] { confirm.set(true); }))})
            .padding(20)
            .alert(Text("Sure?"), confirm.binding());
    }
};

// A screen that can show an alert of each form, a sheet and a cover, and records what ran.
struct Screen {
    std::shared_ptr<Handles<bool>> flags;
    std::shared_ptr<std::vector<std::string>> log;
    View body(ViewContext& ctx) const {
        auto deleting = ctx.state("deleting", false);
        auto saved = ctx.state("saved", false);
        auto sheet = ctx.state("sheet", false);
        auto cover = ctx.state("cover", false);
        // Each body run passes the four states to the shared handles, so the fixture's set and
        // value reach them by name.
        for (auto [name, state] : {std::pair{"deleting", deleting}, {"saved", saved}, {"sheet", sheet}, {"cover", cover}})
            flags->keep(name, state);
        // The closures capture this copy of the shared pointer, so every action appends to the
        // fixture's log.
        auto l = log;
        return VStack({View(Text(std::string("Main"))), View(Button("Beneath", [l] { l->push_back("beneath"); }))})
            .frame(400, 300)
            .alert(Text("Delete the goal?"), deleting.binding(),
                   Group({Button("Delete", ButtonRole::destructive, [l] { l->push_back("delete"); }),
                          Button("Cancel", ButtonRole::cancel, [l] { l->push_back("cancel"); })}),
                   View(Text(std::string("This cannot be undone."))))
            .alert(saved.binding(),
                   [l] {
                       // The value form: a single default button, which Return, Escape and
                       // chooseAlertButton each run.
                       return Alert(Text(std::string("Saved")), Text(std::string("All done.")),
                                    Alert::Button::default_(Text("OK"), [l] { l->push_back("ok"); }));
                   })
            .sheet(sheet.binding(), [l] { l->push_back("sheet dismissed"); }, [f = flags] { return View(SheetBody{f}); })
            .fullScreenCover(cover.binding(), [] { return View(Text(std::string("Cover"))); });
    }
};

struct Presentations : testing::Test {
    std::shared_ptr<Handles<bool>> flags = std::make_shared<Handles<bool>>();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // Declared after flags and log, so both exist when Screen copies them at construction.
    TestHost host{Screen{flags, log}, {400, 300}};

    // Writes the state, then update rebuilds the views so presentations() reflects the new value.
    void set(const std::string& name, bool value) {
        (*flags)[name].set(value);
        host.update();
    }
    bool value(const std::string& name) { return (*flags)[name].value(); }
    using Log = std::vector<std::string>;
};

TEST_F(Presentations, AnAlertShowsWhileItsBindingIsTrueAndAButtonRunsItsActionAndCloses) {
    EXPECT_TRUE(host.presentations().empty());
    EXPECT_EQ(host.findByText("Delete the goal?"), nullptr);

    set("deleting", true);
    ASSERT_EQ(host.presentations().size(), 1u);
    const auto& alert = *host.presentations()[0].alert;
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].title(), "Delete");
    EXPECT_EQ(alert.buttons[0].role, ButtonRole::destructive);
    ASSERT_NE(host.findByText("This cannot be undone."), nullptr);
    // Writes a picture of the alert to the temporary folder for inspection; the result is not
    // checked.
    host.renderPNG(QDir::temp().filePath("quoril-alert.png"), 2);

    // A click beneath the alert reaches nothing there.
    host.tap(host.findByText("Beneath"));
    // The tap on Beneath must not run its action while the alert is shown.
    EXPECT_TRUE(log->empty());

    // Clicking the drawn button closes the alert, writing false, and runs the action.
    host.tap(host.findByText("Delete"));
    EXPECT_FALSE(value("deleting"));
    EXPECT_EQ(*log, Log{"delete"});
    EXPECT_TRUE(host.presentations().empty());
    EXPECT_EQ(host.findByText("Delete the goal?"), nullptr);

    // Escape chooses the cancel button; so does a user's dismissal.
    set("deleting", true);
    EXPECT_TRUE(host.keyPress(KeyEquivalent::escape));
    EXPECT_FALSE(value("deleting"));
    set("deleting", true);
    EXPECT_TRUE(host.dismissPresentation());
    EXPECT_FALSE(value("deleting"));
    // One delete from the click, then cancel twice, from Escape and from dismissPresentation.
    EXPECT_EQ(*log, (Log{"delete", "cancel", "cancel"}));
}

TEST_F(Presentations, AnAlertValueShowsItsTextsAndItsOnlyButtonAnswersReturnAndEscape) {
    set("saved", true);
    ASSERT_NE(host.findByText("Saved"), nullptr);
    ASSERT_NE(host.findByText("All done."), nullptr);
    EXPECT_TRUE(host.keyPress(KeyEquivalent::return_));
    EXPECT_FALSE(value("saved"));
    set("saved", true);
    EXPECT_TRUE(host.keyPress(KeyEquivalent::escape));
    EXPECT_FALSE(value("saved"));
    // Once the alert has closed there is no OK button to choose, so the call returns false.
    EXPECT_TRUE(host.chooseAlertButton("OK") == false) << "nothing is shown any more";
    set("saved", true);
    EXPECT_TRUE(host.chooseAlertButton("OK"));
    EXPECT_FALSE(value("saved"));
    // Return, Escape and chooseAlertButton each ran the only button's action once.
    EXPECT_EQ(*log, (Log{"ok", "ok", "ok"}));
}

TEST_F(Presentations, ASheetClosesByItsDismissActionByEscapeAndByItsBindingAndRunsOnDismissEachTime) {
    set("sheet", true);
    ASSERT_NE(host.findByText("Sheet content"), nullptr);
    EXPECT_EQ(host.presentations().at(0).kind, Presentation::Kind::sheet);
    host.renderPNG(QDir::temp().filePath("quoril-sheet.png"), 2);

    host.tap(host.findByText("Done"));
    EXPECT_FALSE(value("sheet"));
    EXPECT_EQ(host.findByText("Sheet content"), nullptr);
    EXPECT_EQ(*log, Log{"sheet dismissed"});

    set("sheet", true);
    EXPECT_TRUE(host.keyPress(KeyEquivalent::escape));
    EXPECT_FALSE(value("sheet"));

    set("sheet", true);
    set("sheet", false); // closed by code
    EXPECT_EQ(host.findByText("Sheet content"), nullptr);
    EXPECT_EQ(*log, (Log{"sheet dismissed", "sheet dismissed", "sheet dismissed"}));
}

TEST_F(Presentations, WhatASheetPresentsIsShownOverItAndEscapeClosesOnlyTheTopmost) {
    set("sheet", true);
    // Ask inside the sheet sets confirm, stacking its alert above the sheet as a second
    // presentation.
    host.tap(host.findByText("Ask"));
    ASSERT_EQ(host.presentations().size(), 2u);
    EXPECT_NE(host.findByText("Sure?"), nullptr);
    host.renderPNG(QDir::temp().filePath("quoril-sheet-alert.png"), 2);

    // The first Escape reaches only the topmost presentation, the alert, and the second closes the
    // sheet.
    EXPECT_TRUE(host.keyPress(KeyEquivalent::escape));
    EXPECT_FALSE(value("confirm"));
    EXPECT_TRUE(value("sheet")) << "the sheet stays";
    EXPECT_TRUE(host.keyPress(KeyEquivalent::escape));
    EXPECT_FALSE(value("sheet"));
}

TEST_F(Presentations, ACoverFillsTheWindowAndAUsersDismissalWritesFalse) {
    set("cover", true);
    auto* cover = host.findByText("Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(host.presentations().at(0).kind, Presentation::Kind::fullScreenCover);
    EXPECT_TRUE(host.dismissPresentation());
    EXPECT_FALSE(value("cover"));
    // With nothing shown, dismissPresentation returns false.
    EXPECT_FALSE(host.dismissPresentation()) << "nothing left to close";
}

} // namespace

namespace {

// A small view in the middle of a larger window that presents an alert or a sheet at once.
struct SmallPresenter {
    Presentation::Kind kind;
    View body(ViewContext& ctx) const {
        // The state starts true, so the presentation shows on the first build.
        auto shown = ctx.state("shown", true);
        View small = View(Text(std::string("Small"))).frame(100, 40);
        if (kind == Presentation::Kind::alert) return small.alert(Text("Dimmed?"), shown.binding());
        // A sheet with an empty onDismiss.
        return small.sheet(shown.binding(), {},
                           [] { return View(Text(std::string("In the sheet"))).frame(120, 60); });
    }
};

TEST(PresentationDimmingTest, AnAlertOrSheetDimsTheWholeWindowBehindIt) {
    const QColor window(128, 128, 128);
    for (const auto kind : {Presentation::Kind::alert, Presentation::Kind::sheet}) {
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            EnvironmentValues environment;
            environment.set<ColorSchemeKey>(scheme);
            TestHost host(View(SmallPresenter{kind}), {400, 300}, environment);
            ASSERT_EQ(host.presentations().size(), 1u);
            const QImage image = host.render(1, window);
            const QColor corner = image.pixelColor(0, 0);
            // The grey window colour is the render background; the corner must come out darker
            // than it.
            EXPECT_LT(corner.lightness(), window.lightness()) << "dimmed";
            // Corners, edge midpoints and points beside the 100 by 40 view must all match the
            // corner, so the dimming covers the window evenly.
            for (const QPoint at : {QPoint(399, 0), QPoint(0, 299), QPoint(399, 299), QPoint(30, 150),
                                    QPoint(370, 150), QPoint(200, 10), QPoint(200, 290)})
                EXPECT_EQ(image.pixelColor(at), corner) << "an edge at " << at.x() << "," << at.y();
            // What is presented stands in the middle of the window.
            const auto* shown =
                host.findByText(kind == Presentation::Kind::alert ? "Dimmed?" : "In the sheet");
            ASSERT_NE(shown, nullptr);
            // The presented text is centred on the 400 wide window, within a pixel.
            EXPECT_NEAR(TestHost::frame(shown).midX(), 200, 1);
            // The tap at (5, 5), far from what is presented, must return true while the view
            // beneath takes no click.
            EXPECT_TRUE(host.tap(graphics::CGPoint{5, 5})) << "what is beneath takes no click";
            const std::string name = std::string(kind == Presentation::Kind::alert ? "alert" : "sheet") +
                                     "-" + (scheme == ColorScheme::dark ? "dark" : "light");
            host.renderPNG(QDir::temp().filePath(QString::fromStdString("quoril-dimmed-" + name + ".png")), 2,
                           window);
        }
    }
}

} // namespace
