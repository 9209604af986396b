/*
 * Exercises desktop::TextView as a field editor inside hosted views. It checks when editing begins
 * and ends; how Return, Escape and Tab reach the delegate before window shortcuts and menu items;
 * how focus follows the first responder; and how the view's kept painting and its drawn form match
 * what its editor shows. The TextViewWindow fixture hosts Goals, two TitleEditors bound to one
 * focus state, in an active window with an application-wide Return action. Recorder delegates log
 * every notification and command so tests can compare exact sequences, while other tests render
 * offscreen through ui::TestHost and compare images pixel by pixel.
 */
#include "EventPolling.h"
#include "desktop/TextView.h"
#include "desktop/Window.h"
#include "ui/EventTargets.h"
#include "ui/Frame.h"
#include "ui/Rectangle.h"
#include "ui/HostingWindow.h"
#include "ui/Representable.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/ViewContext.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTest>

#include <QMoveEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Focus = std::optional<int>;
using Log = std::vector<std::string>;

// A delegate that writes down what it hears and handles the commands `handles` says.
struct Recorder : desktop::TextViewDelegate {
    Log log;
    std::function<bool(desktop::TextView&, std::string_view)> handles;
    void textDidBeginEditing(const desktop::TextViewNotification&) override { log.push_back("begin"); }
    void textDidChange(const desktop::TextViewNotification& n) override { log.push_back("change " + n.object->string()); }
    void textDidEndEditing(const desktop::TextViewNotification& n) override { log.push_back("end " + n.object->string()); }
    // Every selector is logged, handled or not. With no handles function set, the command is left
    // to the view.
    bool doCommandBySelector(desktop::TextView& view, std::string_view selector) override {
        log.emplace_back(selector);
        return handles && handles(view, selector);
    }
};

// A title editor as an application builds one: a field editor with its delegate.
struct TitleEditor {
    using WidgetType = desktop::TextView;
    std::shared_ptr<Recorder> recorder;
    std::string title;
    // The coordinator is the shared Recorder, so makeWidget installs that same object as the
    // delegate.
    std::shared_ptr<Recorder> makeCoordinator() const { return recorder; }
    std::unique_ptr<desktop::TextView> makeWidget(const ui::RepresentableContext<TitleEditor>& context) const {
        auto view = std::make_unique<desktop::TextView>();
        view->setDelegate(context.coordinator);
        view->setString(title);
        view->setFieldEditor(true);
        view->setBackgroundColor(ui::Color::clear);
        // The placeholder shows in grey while the string is empty, as the measuring test checks.
        view->setPlaceholderAttributedString({ui::AttributedRun{"New Item", QFont("DejaVu Sans", 13), Qt::gray}});
        return view;
    }
    void updateWidget(desktop::TextView&, const ui::RepresentableContext<TitleEditor>&) const {}
};

// Two title editors under one focus value, and window shortcuts on Return and Escape.
struct Goals {
    // Goals stores its focus state here on each body run, so the test can read and set the same
    // state the editors are bound to.
    std::shared_ptr<std::optional<ui::State<Focus>>> focus;
    std::shared_ptr<Recorder> first, second;
    std::shared_ptr<Log> shortcuts;
    ui::View body(ui::ViewContext& ctx) const {
        auto focused = ctx.focusState<Focus>("focused");
        // Kept under the same name as the focus state above. Setting it from the test moves the
        // focus, as the tests show.
        focus->emplace(ctx.state<Focus>("focused", Focus{}));
        // Each shortcut target is a small rectangle whose action appends its name to the shared
        // log. No modifiers are given, so the shortcuts are plain Return and Escape.
        auto shortcut = [this](ui::KeyEquivalent key, std::string name) {
            return ui::keyboardShortcutTarget(ui::View(ui::Rectangle()).frame(10, 10), [log = shortcuts, name] { log->push_back(name); })
                .keyboardShortcut(key, ui::EventModifiers::none);
        };
        // The first editor starts with "Goal" and the second starts empty. The tags 1 and 2 are
        // the focus values that select each of them.
        return ui::VStack({ui::View(TitleEditor{first, "Goal"}).focused(focused.binding(), 1).frame(200, 20),
                           ui::View(TitleEditor{second, ""}).focused(focused.binding(), 2).frame(200, 20),
                           shortcut(ui::KeyEquivalent::return_, "return"),
                           shortcut(ui::KeyEquivalent::escape, "escape")});
    }
};

struct TextViewWindow : ::testing::Test {
    std::shared_ptr<std::optional<ui::State<Focus>>> focus = std::make_shared<std::optional<ui::State<Focus>>>();
    std::shared_ptr<Recorder> first = std::make_shared<Recorder>();
    std::shared_ptr<Recorder> second = std::make_shared<Recorder>();
    std::shared_ptr<Log> shortcuts = std::make_shared<Log>();
    ui::HostingWindow window{Goals{focus, first, second, shortcuts}};
    QAction* menuReturn = nullptr;
    int menuTriggered = 0;

    void SetUp() override {
        // A menu item's shortcut, as the shell installs it.
        menuReturn = new QAction(&window);
        // An application-wide Return shortcut standing for a menu item. Tests check that it never
        // fires while an editor takes Return.
        menuReturn->setShortcut(QKeySequence(Qt::Key_Return));
        menuReturn->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(menuReturn, &QAction::triggered, [this] { ++menuTriggered; });
        window.addAction(menuReturn);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Every test begins only once the window is really active, so shortcuts and focus behave
        // as they would for a user.
        ASSERT_TRUE(pollEvents([&] { return window.isActiveWindow(); }));
    }
    // In creation order: index 0 is the first editor and index 1 the second.
    QList<desktop::TextView*> views() { return window.findChildren<desktop::TextView*>(); }
    // One pass of the event queue, then a view update, so that both focus moves and binding
    // changes have landed.
    void settle() {
        QCoreApplication::processEvents();
        window.updateNow();
    }
    void setFocus(Focus value) {
        (*focus)->set(value);
        settle();
    }
    // Through the window system, so shortcuts get their say first.
    void key(Qt::Key key) {
        QTest::keyClick(window.windowHandle(), key, Qt::NoModifier);
        settle();
    }
    void type(const char* text) {
        // Typing goes to whichever widget holds Qt's focus, which is the focused editor.
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }
};

TEST_F(TextViewWindow, EditingBeginsAtTheFirstChangeAndEndsWhenTheFocusGoes) {
    ASSERT_EQ(views().size(), 2u);
    setFocus(1);
    EXPECT_TRUE(views()[0]->hasFocus());
    EXPECT_TRUE(views()[0]->isFirstResponder());
    EXPECT_TRUE(first->log.empty()) << "taking the focus begins nothing";
    type("ab");
    // begin arrives with the first change, then there is one change per keystroke carrying the
    // whole string.
    EXPECT_EQ(first->log, (Log{"begin", "change Goala", "change Goalab"}));

    // The focus moving to the other editor ends this one's editing before the binding changes.
    setFocus(2);
    EXPECT_EQ(first->log.back(), "end Goalab");
    EXPECT_TRUE(second->log.empty());
    EXPECT_TRUE(views()[1]->hasFocus());

    // Focus that comes and goes without a change still ends; a new session begins anew.
    setFocus(1);
    setFocus(std::nullopt);
    // The second editor never changed, so it logs only an end with its empty string and no begin.
    EXPECT_EQ(second->log, (Log{"end "}));
    // Refocusing the first editor and leaving it without typing adds a second end, with no new
    // begin.
    EXPECT_EQ(first->log, (Log{"begin", "change Goala", "change Goalab", "end Goalab", "end Goalab"}));
    EXPECT_FALSE(views()[0]->isFirstResponder());
}

TEST_F(TextViewWindow, ReturnAndEscapeGoToTheDelegateBeforeAnyShortcut) {
    first->handles = [](desktop::TextView&, std::string_view) { return true; };
    setFocus(1);
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    // Return maps to insertNewline: and Escape to cancelOperation:. Both were handled, so neither
    // the menu action nor the shortcuts ran and the focus stayed.
    EXPECT_EQ(first->log, (Log{"insertNewline:", "cancelOperation:"}));
    EXPECT_EQ(menuTriggered, 0);
    EXPECT_TRUE(shortcuts->empty());
    EXPECT_EQ(views()[0]->string(), "Goal") << "a handled Return types nothing";
    EXPECT_EQ((*focus)->value(), Focus(1));

    // Without an editor in focus, the shortcuts have the keys.
    setFocus(std::nullopt);
    // With no editor focused, Escape reaches the window's shortcut.
    key(Qt::Key_Escape);
    EXPECT_EQ(*shortcuts, (Log{"escape"}));
}

TEST_F(TextViewWindow, AFieldEditorEndsAtAnUnhandledReturnOrTabAndTheFocusMovesOn) {
    setFocus(1);
    type("s");
    key(Qt::Key_Tab);
    // Tab was not handled, so after logging insertTab: the field editor ends editing.
    EXPECT_EQ(first->log, (Log{"begin", "change Goals", "insertTab:", "end Goals"}));
    EXPECT_EQ((*focus)->value(), Focus(2)) << "Tab goes on to the next view";
    EXPECT_TRUE(views()[1]->hasFocus());

    // An unhandled Return in the empty editor ends it and clears the focus; it never reaches
    // the window's Return shortcut or the menu.
    key(Qt::Key_Return);
    // The unhandled Return ends the empty editor, so its end entry carries an empty string.
    EXPECT_EQ(second->log, (Log{"insertNewline:", "end "}));
    EXPECT_EQ((*focus)->value(), std::nullopt);
    EXPECT_TRUE(views()[1]->isHidden());
    EXPECT_EQ(menuTriggered, 0);
    EXPECT_TRUE(shortcuts->empty());
}

TEST_F(TextViewWindow, TheWindowGivingUpItsFirstResponderEndsEditing) {
    first->handles = [](desktop::TextView& view, std::string_view selector) {
        if (selector != "cancelOperation:") return false;
        // Clearing the window's first responder from inside the delegate ends editing and clears
        // the focus state.
        if (auto window = view.window()) window->makeFirstResponder(nullptr);
        return true;
    };
    setFocus(1);
    EXPECT_EQ(desktop::Window(window).firstResponder(), views()[0]);
    type("!");
    key(Qt::Key_Escape);
    EXPECT_EQ(first->log, (Log{"begin", "change Goal!", "cancelOperation:", "end Goal!"}));
    EXPECT_EQ((*focus)->value(), std::nullopt);
    // With no view as first responder, firstResponder reports the window itself.
    EXPECT_EQ(desktop::Window(window).firstResponder(), &window);
    EXPECT_TRUE(shortcuts->empty());

    // Giving the first responder to a view by code is the same as the views' focus moving there.
    EXPECT_TRUE(desktop::Window(window).makeFirstResponder(views()[1]));
    settle();
    EXPECT_EQ((*focus)->value(), Focus(2));
}

// The largest difference of a channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Compares red, green and blue separately and ignores alpha. The loop follows a's size, so
    // both images must be the same size.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

TEST(TextViewTest, ItsPaintedFormIsKeptUntilItsLookChangesAndLooksAsRenderingInPlace) {
    auto recorder = std::make_shared<Recorder>();
    // Placed part-way into a pixel, where a kept painting must still look as rendering in place.
    ui::TestHost host(ui::View(TitleEditor{recorder, "Goal"}).frame(120, 30).offset(0.4, 3.7), {130, 40});
    auto* view = ui::hostedWidget<TitleEditor>(host.findByTypeName("Representable"));
    ASSERT_NE(view, nullptr);
    view->setFont(QFont("DejaVu Sans", 13));
    const auto origin = host.frame(host.findByTypeName("Representable")).origin;
    // The reference image: the widget rendered directly, with the painter moved to its hosted
    // origin and the given device pixel ratio.
    const auto inPlace = [&](qreal scale) {
        QImage image(QSize(130, 40) * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(origin.x, origin.y);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage first = host.render();
    // A difference of up to 2 levels per channel is allowed for antialiasing.
    EXPECT_LE(largestDifference(first, inPlace(1)), 2);
    // A second render with nothing changed is identical, which shows the kept painting is reused.
    EXPECT_EQ(host.render(), first);
    EXPECT_LE(largestDifference(host.render(2), inPlace(2)), 2) << "kept apart for each scale";

    // Each change of the look shows at the next painting.
    view->setString("Gold");
    const QImage text = host.render();
    EXPECT_NE(text, first);
    EXPECT_LE(largestDifference(text, inPlace(1)), 2);
    view->setTextColor(ui::Color::red);
    const QImage red = host.render();
    EXPECT_LE(largestDifference(red, inPlace(1)), 2);
    EXPECT_NE(red, text);
    // The selection highlight must also show at the next painting.
    view->selectAll();
    EXPECT_LE(largestDifference(host.render(), inPlace(1)), 2);
}

TEST(TextViewTest, FramesThatMoveNothingKeepItsPaintedForm) {
    auto recorder = std::make_shared<Recorder>();
    ui::TestHost host(ui::View(TitleEditor{recorder, "Goal"}).frame(120, 30), {130, 40});
    auto* view = ui::hostedWidget<TitleEditor>(host.findByTypeName("Representable"));
    ASSERT_NE(view, nullptr);
    (void)host.render();
    // paintRevision changes each time the view paints itself afresh.
    const auto revision = view->paintRevision();
    host.stepFrames(3);
    QMoveEvent moved(QPoint(5, 5), QPoint(0, 0));
    // A move alone leaves the revision as it was, while a resize changes it.
    QCoreApplication::sendEvent(view, &moved);
    (void)host.render();
    EXPECT_EQ(view->paintRevision(), revision) << "painted again though only its place changed";
    QResizeEvent resized(QSize(100, 30), QSize(120, 30));
    QCoreApplication::sendEvent(view, &resized);
    EXPECT_NE(view->paintRevision(), revision);
}

TEST(TextViewTest, MeasuresItsLinesAndShowsThePlaceholderWhileEmpty) {
    auto recorder = std::make_shared<Recorder>();
    ui::TestHost host(ui::View(TitleEditor{recorder, ""}).frame(120, 30), {120, 30});
    auto* view = ui::hostedWidget<TitleEditor>(host.findByTypeName("Representable"));
    ASSERT_NE(view, nullptr);
    view->setFont(QFont("DejaVu Sans", 13));
    auto* container = view->textContainer();
    // With no text, the used rect still has a line's height but no width.
    const auto empty = view->layoutManager()->usedRectForTextContainer(*container);
    EXPECT_GT(empty.height(), 10);
    EXPECT_EQ(empty.width(), 0);

    const QImage placeholder = host.render();
    // Saved in the temporary directory so the image can be inspected.
    placeholder.save(QString::fromStdString(testing::TempDir()) + "/text-view-placeholder.png");
    int grey = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            grey += QColor(placeholder.pixel(x, y)).lightness() < 200;
    EXPECT_GT(grey, 20) << "the placeholder is painted";

    // The string is set by code, so the delegate hears nothing.
    view->setString("one\ntwo");
    view->layoutManager()->ensureLayoutForTextContainer(*container);
    const auto two = view->layoutManager()->usedRectForTextContainer(*container);
    // Two lines measure about twice the height of one empty line, within a pixel.
    EXPECT_NEAR(two.height(), 2 * empty.height(), 1);
    EXPECT_GT(two.width(), 10);
    EXPECT_TRUE(recorder->log.empty()) << "setting the string is no edit";
}


// A view and a twin whose editor is made, at one width, in one font and colour.
struct Twins {
    // Two views with the same settings. drawn never gets an editor, while edited gets one from
    // selectAll, whose editor() is used right after. The pair compares the view's own drawing with
    // its editor's.
    desktop::TextView drawn, edited;
    Twins(const std::string& text, int width, int height) {
        for (auto* view : {&drawn, &edited}) {
            view->setFont(ui::Font::system(13, ui::Font::Weight::medium, ui::Font::Design::rounded));
            view->setTextColor(ui::Color::red);
            view->setBackgroundColor(ui::Color::yellow);
            view->setPlaceholderAttributedString({ui::AttributedRun{"New Item", QFont("DejaVu Sans", 13), Qt::gray}});
            view->setString(text);
            view->resize(width, height);
        }
        edited.selectAll();
        // Moving the caret to the end clears the selection, so both images show unselected text.
        edited.editor()->moveCursor(QTextCursor::End);
        // Colours given once the editor is there reach it too.
        for (auto* view : {&drawn, &edited})
            view->setTextColor(ui::Color::green);
    }
    // Renders the view and its children onto white, at the view's own size.
    static QImage image(desktop::TextView& view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

TEST(TextViewTest, UntilEditedItDrawsItsTextAsItsEditorShowsIt) {
    const std::vector<std::string> texts{"Goal", "", "A title long enough to wrap onto the lines below it",
                                         "one\ntwo", "Averylongwordthatcannotbreakatanyspace and more"};
    // Two widths, each combined with short, empty, wrapping, multi-line and unbreakable texts.
    for (const int width : {120, 173}) {
        for (const auto& text : texts) {
            Twins twins(text, width, 80);
            EXPECT_EQ(twins.drawn.editor(), nullptr);
            ASSERT_NE(twins.edited.editor(), nullptr);
            const QImage drawn = Twins::image(twins.drawn);
            const QImage edited = Twins::image(twins.edited);
            // Zero tolerance: the drawn form must match the editor pixel for pixel.
            EXPECT_EQ(largestDifference(drawn, edited), 0) << '"' << text << "\" at " << width;
            EXPECT_EQ(twins.drawn.sizeHint(), twins.edited.sizeHint());
            EXPECT_EQ(twins.edited.string(), text);
            // Saves only the wrapping cases at width 120, for inspection.
            if (text.size() > 40 && width == 120) {
                drawn.save(QString::fromStdString(testing::TempDir()) + "/text-view-drawn.png");
                edited.save(QString::fromStdString(testing::TempDir()) + "/text-view-edited.png");
            }
        }
    }
}

TEST(TextViewTest, ItsEditorIsMadeAtTheFocusWithTheCaretWhereClickedAndKeysGoOnAtOnce) {
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    ui::TestHost host(ui::VStack({ui::View(TitleEditor{first, "Goal"}).frame(200, 20),
                                  ui::View(TitleEditor{second, "Other"}).frame(200, 20)}),
                      {200, 40});
    const auto editors = host.findAll([](const ui::Element& e) { return e.node().typeName() == "Representable"; });
    ASSERT_EQ(editors.size(), 2u);
    auto* view = ui::hostedWidget<TitleEditor>(editors[0]);
    auto* other = ui::hostedWidget<TitleEditor>(editors[1]);
    ASSERT_TRUE(view && other);
    EXPECT_EQ(view->editor(), nullptr) << "shown, not edited";
    EXPECT_EQ(other->editor(), nullptr);

    // A click between "Go" and "al".
    const QFontMetricsF metrics(view->font());
    const auto frame = host.frame(editors[0]);
    host.tap({frame.minX() + metrics.horizontalAdvance("Go"), frame.midY()});
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_TRUE(view->isFirstResponder());
    // Keys sent to the view as soon as the click is in, before anything else runs.
    for (const char* letter : {"x", "y"}) {
        // Key_X is only the key code; the event's text supplies the letter that is inserted. Each
        // event is sent synchronously to the focus widget, or to the view if there is none.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString::fromLatin1(letter));
        QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : view, &press);
    }
    host.update();
    EXPECT_EQ(view->string(), "Goxyal");
    // The caret starts at 2 from the click, and two insertions bring it to 4.
    EXPECT_EQ(view->editor()->textCursor().position(), 4);
    // begin arrives with the first key, followed by one change per key.
    EXPECT_EQ(first->log, (Log{"begin", "change Goxal", "change Goxyal"}));
    EXPECT_EQ(other->editor(), nullptr) << "the other title is still only drawn";
}

} // namespace
