/*
 * Checks that a hosting window, a Qt widget built around a view tree, takes its size and limits
 * from its content, repaints when state changes from queued work, runs first-frame handlers only
 * after painting, places hosted widgets at their layout frames, adopts the colour scheme its
 * content prefers, and passes clicks, keys and window deactivation on to the views. Each test
 * builds a window from small helper views and shows it where painting matters. Effects expected
 * only after a turn of the event loop are waited for with pollEvents, and pixels are read back
 * through grab.
 */
#include "EventPolling.h"
#include "Handles.h"
#include "Swatch.h"
#include "TestBox.h"

#include "foundation/DispatchQueue.h"
#include "foundation/QtRunLoopDriver.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Frame.h"
#include "ui/Gesture.h"
#include "ui/HostingWindow.h"
#include "ui/Representable.h"
#include "ui/Stack.h"
#include "ui/ViewContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace uitest;

namespace {

// The alpha byte is masked off so the result compares with plain 0xRRGGBB values, such as 0xff0000
// for red.
QRgb centre(QWidget& window) {
    const QImage image = window.grab().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xffffff;
}

TEST(HostingWindowTest, SizesToTheIdealSizeWithinTheContentLimits) {
    ui::HostingWindow limited(
        flexible("", Qt::red, {200, 60})
            .frame(ui::FlexibleFrame{.minWidth = 100, .maxWidth = 300, .minHeight = 40, .maxHeight = 80}));
    EXPECT_EQ(limited.size(), QSize(200, 60));
    EXPECT_EQ(limited.minimumSize(), QSize(100, 40));
    EXPECT_EQ(limited.maximumSize(), QSize(300, 80));
    // The request of 500 by 10 is clamped by the window's limits: the width to the 300 maximum and
    // the height to the 40 minimum.
    limited.resize(500, 10);
    EXPECT_EQ(limited.size(), QSize(300, 40));
    // The graph is expected to take the clamped 300 by 40 only once updateNow has run its layout.
    limited.updateNow();
    EXPECT_EQ(limited.graph().size(), (graphics::CGSize{300, 40}));

    // A fixed-size box gives equal minimum and maximum sizes, so the window cannot be resized.
    ui::HostingWindow fixed(box(50, 30));
    EXPECT_EQ(fixed.size(), QSize(50, 30));
    EXPECT_EQ(fixed.minimumSize(), fixed.maximumSize());

    // Content with no limits is expected to open at 10 by 10 and to have no maximum below Qt's
    // QWIDGETSIZE_MAX.
    ui::HostingWindow open(flexible());
    EXPECT_EQ(open.size(), QSize(10, 10));
    EXPECT_EQ(open.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// A colour chosen by state that the test reaches through its handle.
struct Lamp {
    // Shared with the test, which sets the "on" state through it from outside any evaluation.
    HandlesPtr<bool> handles;
    ui::View body(ui::ViewContext& ctx) const {
        auto on = ctx.state<bool>("on", false);
        // Each evaluation hands the current state to the handles, so a later set reaches the state
        // this body reads.
        handles->keep("on", on);
        return box(40, 40, "", on.value() ? Qt::blue : Qt::red);
    }
};

TEST(HostingWindowTest, RepaintsWhenWorkOnTheMainQueueChangesState) {
    // Kept alive for the whole test so that work queued on the main DispatchQueue is carried out
    // by Qt's event loop, which pollEvents turns.
    foundation::QtRunLoopDriver driver;
    auto handles = std::make_shared<Handles<bool>>();
    ui::HostingWindow window(Lamp{handles});
    window.show();
    EXPECT_EQ(centre(window), 0xff0000u);
    // The state changes from queued work rather than from an evaluation, so the window has to
    // notice it by itself and repaint, turning red 0xff0000 into blue 0x0000ff.
    foundation::DispatchQueue::main().async([handles] { (*handles)["on"].set(true); });
    EXPECT_TRUE(pollEvents([&] { return centre(window) == 0x0000ffu; }));
    // It grows with what it shows.
    window.setRootView(box(60, 20));
    // Swapping in a 60 by 20 root is expected to resize the window to match after a turn of the
    // loop.
    EXPECT_TRUE(pollEvents([&] { return window.size() == QSize(60, 20); }));
}

// A handler is never called from inside repaint or from the registering call itself. It runs later
// from the event loop, and only once.
TEST(HostingWindowTest, RunsFirstFrameHandlersOnceAfterThatFrameIsPainted) {
    ui::HostingWindow window(box(40, 40));
    int early = 0, late = 0;
    window.whenFirstFramePainted([&] { ++early; });
    window.show();
    window.repaint(); // painted now, the handler only queued
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(pollEvents([&] { return early == 1; }));
    // The first frame has already been painted, yet the handler is still only queued rather than
    // run at once.
    window.whenFirstFramePainted([&] { ++late; });
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(pollEvents([&] { return late == 1; }));
    // A further paint followed by a turn of the loop must not run either handler again.
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST(HostingWindowTest, AWindowMadeAtItsSizeShowsItsFirstFrameWithoutUpdatingAgain) {
    Swatch swatch;
    ui::HostingWindow window(ui::VStack({box(40, 30), ui::View(swatch)}).padding(10));
    int updates = 0;
    // Counts every graph update made after construction. None is expected, because the constructor
    // already laid the view out at the size the window shows.
    window.graph().setDidUpdateHandler([&] { ++updates; });
    bool painted = false;
    window.whenFirstFramePainted([&] { painted = true; });
    window.show();
    EXPECT_TRUE(pollEvents([&] { return painted; }));
    EXPECT_EQ(updates, 0) << "showing it changed nothing the constructor had not laid out";

}

TEST(HostingWindowTest, HostsWidgetsAtTheirFrames) {
    Swatch swatch;
    ui::HostingWindow window(ui::VStack({box(40, 30), ui::View(swatch)}).padding(10));
    window.show();
    SwatchWidget* widget = nullptr;
    // The last SwatchWidget found is kept; the tree holds a single Swatch.
    for (auto* child : window.findChildren<SwatchWidget*>())
        widget = child;
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &window);
    // The y of 48 is 10 of padding, plus the 30-high box, plus a spacing of 8.
    EXPECT_EQ(widget->geometry(), QRect(10, 48, 40, 20)); // below the box and the stack's spacing
    EXPECT_TRUE(widget->isVisible());
}

// Every scheme its body was evaluated in.
struct SchemeLog {
    // Appended to on every evaluation, so its length shows how often the body ran and each entry
    // shows the scheme it ran in.
    std::shared_ptr<std::vector<ui::ColorScheme>> log;
    ui::View body(ui::ViewContext& ctx) const {
        log->push_back(ctx.environment<ui::ColorSchemeKey>());
        return box(20, 20);
    }
};

TEST(HostingWindowTest, TakesTheColorSchemeTheContentPrefers) {
    auto outside = std::make_shared<std::vector<ui::ColorScheme>>();
    auto inside = std::make_shared<std::vector<ui::ColorScheme>>();
    ui::HostingWindow window(ui::VStack({ui::View(SchemeLog{outside}),
                                         ui::View(SchemeLog{inside}).preferredColorScheme(ui::ColorScheme::dark),
                                         box(40, 40).opacity(0)}));
    EXPECT_EQ(window.colorScheme(), ui::ColorScheme::dark);
    ASSERT_FALSE(outside->empty());
    EXPECT_EQ(outside->back(), ui::ColorScheme::dark) << "the rest of the window follows";
    EXPECT_EQ(*inside, std::vector<ui::ColorScheme>{ui::ColorScheme::dark})
        << "what prefers the scheme is evaluated in it once, not first in the window's former one";
    // The third box is fully transparent: it adds size but covers nothing, so the sampled point
    // can show the window's own background.
    const QImage image = window.grab().toImage();
    EXPECT_LT(QColor(image.pixel(20, 50)).lightness(), 128); // the dark window background
}

TEST(HostingWindowTest, PassesClicksAndKeysToTheViews) {
    auto taps = std::make_shared<std::vector<std::string>>();
    ui::HostingWindow window(ui::HStack({box(40, 40).onTapGesture([taps] { taps->push_back("left"); }),
                                         box(40, 40).onTapGesture([taps] { taps->push_back("right"); })})
                                 .focusable()
                                 .onKeyPress([taps](const ui::KeyPress& press) {
                                     // Only the letter a is reported as handled. Every other key,
                                     // the Tab included, is returned as ignored.
                                     if (press.key != ui::KeyEquivalent('a')) return ui::KeyPress::Result::ignored;
                                     taps->push_back("key");
                                     return ui::KeyPress::Result::handled;
                                 }));
    window.show();
    const auto click = [&](QPointF at) {
        // The press reports the left button as held. The release reports no button held, as Qt
        // does once the button is up.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
    };
    click({70, 20}); // the right box: 40 + the stack's spacing of 8
    click({20, 20});
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t"); // the focus moves into the stack
    QCoreApplication::sendEvent(&window, &tab);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&window, &key);
    // The order follows the sending order: the right box is clicked first, then the left one, then
    // the key.
    EXPECT_EQ(*taps, (std::vector<std::string>{"right", "left", "key"}));
}

TEST(HostingWindowTest, LosingActivationEndsADragUnderWay) {
    auto log = std::make_shared<std::vector<std::string>>();
    ui::HostingWindow window(box(100, 100).gesture(
        ui::DragGesture(4)
            .onChanged([log](const ui::DragGesture::Value&) {
                // Only the first change is logged, so the expectation holds however many changes
                // the move produces.
                if (log->empty()) log->push_back("changed");
            })
            .onEnded([log](const ui::DragGesture::Value&) { log->push_back("ended"); })
            .onCancelled([log] { log->push_back("cancelled"); })));
    window.show();
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {40, 40}, Qt::LeftButton);
    // Deactivation comes while the button is still down, and the drag is expected to be cancelled.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    // The release that follows the cancel is expected to produce no "ended".
    mouse(QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
    EXPECT_EQ(*log, (std::vector<std::string>{"changed", "cancelled"}));
}

} // namespace
