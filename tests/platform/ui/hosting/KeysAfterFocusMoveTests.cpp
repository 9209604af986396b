#include "EventPolling.h"
#include "Handles.h"
#include "TestBox.h"

#include "ui/EventTargets.h"
#include "ui/ForEach.h"
#include "ui/Frame.h"
#include "ui/HostingWindow.h"
#include "ui/Stack.h"
#include "ui/TextField.h"
#include "ui/ViewContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Titles = std::vector<std::string>;
using Focus = std::optional<int>;

// Return adds a row and moves the focus to its new editor in the same action, as a list of
// goals does, both in the window and in an editor. Ctrl+K is a window shortcut; the box below
// the rows takes the focus by a click and logs its clicks and letters.
struct Rows {
    std::shared_ptr<Handles<Titles>> titles;
    std::shared_ptr<std::vector<std::string>> log;
    bool faded = false; // rows drawn through a layer, so their editors are always painted

    ui::View body(ui::ViewContext& ctx) const {
        auto rows = ctx.state<Titles>("titles", Titles{});
        auto focused = ctx.focusState<Focus>("focused");
        titles->keep("titles", rows);
        auto add = [rows, focused] {
            Titles now = rows.value();
            now.push_back("");
            rows.set(now);
            focused.set(int(now.size()) - 1);
        };
        ui::View list = ui::VStack({ui::ForEach(0, int(rows.value().size()), [rows, focused](int i) {
            ui::Binding<std::string> title([rows, i] { return rows.value().at(std::size_t(i)); },
                                           [rows, i](std::string text) {
                                               Titles now = rows.value();
                                               now.at(std::size_t(i)) = std::move(text);
                                               rows.set(now);
                                           });
            return ui::View(ui::TextField("", title)).focused(focused.binding(), i).frame(200, 24);
        })});
        auto log = this->log;
        return ui::VStack(
                   ui::HorizontalAlignment::leading, 0,
                   {ui::keyboardShortcutTarget(box(20, 20), add)
                        .keyboardShortcut(ui::KeyEquivalent::return_, ui::EventModifiers::none),
                    ui::keyboardShortcutTarget(box(20, 20), [log] { log->push_back("shortcut"); })
                        .keyboardShortcut(ui::KeyEquivalent(U'k'), ui::EventModifiers::command),
                    list.opacity(faded ? 0.5 : 1).onSubmit(add),
                    box(50, 20, "plain")
                        .focusable()
                        .onKeyPress([log](const ui::KeyPress& press) {
                            if (press.characters.size() != 1 || !std::isalpha(press.characters[0]))
                                return ui::KeyPress::Result::ignored;
                            log->push_back("box " + press.characters);
                            return ui::KeyPress::Result::handled;
                        })
                        .onTapGesture([log] { log->push_back("box tapped"); })})
            .frame(300, 200, ui::Alignment::topLeading);
    }
};

bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return pollEvents([&] { return window.isActiveWindow(); });
}

// Keys and clicks delivered as the window system's are (through Qt's own entry points, which
// QtTest declares): keys to what has Qt's focus once the shortcuts had their say, clicks to the
// widget under them, with no turn of the event loop between them, so that no update one of
// them scheduled has run before the next.
void key(QWidget& window, int code, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, code, modifiers, text);
    qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, code, modifiers, text);
}

void type(QWidget& window, const std::string& text) {
    for (char c : text)
        key(window, Qt::Key_A + (c - 'a'), QString(QChar(c)));
}

void click(QWidget& window, QPointF at) {
    static int time = 0;
    time += 1000; // far enough apart never to make a double click
    const QPointF global = window.mapToGlobal(at);
    qt_handleMouseEvent(window.windowHandle(), at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                        Qt::NoModifier, time);
    qt_handleMouseEvent(window.windowHandle(), at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                        Qt::NoModifier, time);
}

struct KeysAfterFocusMove : ::testing::TestWithParam<bool> {
    std::shared_ptr<Handles<Titles>> titles = std::make_shared<Handles<Titles>>();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    ui::HostingWindow window{Rows{titles, log, GetParam()}};

    Titles value() { return (*titles)["titles"].value(); }
};

TEST_P(KeysAfterFocusMove, KeysTypedInTheSameTurnReachTheNewEditorInOrderAndOnlyOnce) {
    ASSERT_TRUE(showActive(window));
    key(window, Qt::Key_Return, "\r");
    type(window, "abc");
    // The editor leaves Ctrl+K: it reaches the window's shortcut once, and types nothing.
    key(window, Qt::Key_K, QString(QChar(11)), Qt::ControlModifier);
    type(window, "d");
    EXPECT_EQ(value(), Titles{"abcd"});
    EXPECT_EQ(*log, std::vector<std::string>{"shortcut"});

    // Return in the editor adds the next row: what follows is the new row's, not the old one's.
    key(window, Qt::Key_Return, "\r");
    type(window, "ef");
    key(window, Qt::Key_Return, "\r");
    type(window, "g");
    EXPECT_EQ(value(), (Titles{"abcd", "ef", "g"}));
    QCoreApplication::processEvents();
    window.updateNow();
    EXPECT_EQ(value(), (Titles{"abcd", "ef", "g"})) << "nothing delivered a second time later";
}

TEST_P(KeysAfterFocusMove, AClickBetweenKeysLandsWhereTheKeysBeforeItLeftTheLayout) {
    ASSERT_TRUE(showActive(window));
    // The new row pushed the box down: the click lands on the row's editor, not on the box.
    key(window, Qt::Key_Return, "\r");
    click(window, {25, 50});
    type(window, "ab");
    click(window, {25, 74}); // the box, below the row
    type(window, "c");
    key(window, Qt::Key_Return, "\r");
    type(window, "d");
    EXPECT_EQ(value(), (Titles{"ab", "d"}));
    EXPECT_EQ(*log, (std::vector<std::string>{"box tapped", "box c"}));
}

// Live: Qt's focus follows at the update the first key brings forward. Faded: the editor stays
// painted, and Qt's focus never comes to it.
INSTANTIATE_TEST_SUITE_P(EditorsLiveOrPainted, KeysAfterFocusMove, ::testing::Bool());

} // namespace
