/*
 * Tests ListAction's link building and buttons, and ListButtonStyle's press feedback and hit area.
 * destination() reduces an action to one string, paintsAnything() looks for any non-white pixel,
 * and OpenedURLs swaps in a recording system opener for as long as it lives. Each test builds a
 * view into a ui::TestHost, renders it or presses at points, and checks the pixels, the presses or
 * what reached the opener or the pasteboard.
 */
#include "TestBox.h"

#include "ViewKit/ListAction.h"
#include "ViewKit/ListButtonStyle.h"

#include "desktop/Pasteboard.h"
#include "ui/Button.h"
#include "ui/EnvironmentActions.h"
#include "ui/TestHost.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ViewKit::ListAction;

// An action without a URL gives "none", so copy actions and refused open addresses compare as one
// plain string.
std::string destination(const ListAction& action) {
    const auto url = action.destination();
    return url ? url->absoluteString() : "none";
}

// Returns on the first pixel that differs from white; an empty image has no pixels and gives
// false.
bool paintsAnything(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) return true;
    return false;
}

// Collects what links hand to the desktop while it lives.
struct OpenedURLs {
    std::vector<std::string> urls;
    ui::OpenURLAction::SystemOpener previous;
    OpenedURLs() {
        // setSystemOpener hands back the opener it replaces, and keeping it lets the destructor
        // put it back for later tests; returning true reports each URL as opened.
        previous = ui::OpenURLAction::setSystemOpener([this](const foundation::URL& url) {
            urls.push_back(url.absoluteString());
            return true;
        });
    }
    ~OpenedURLs() { ui::OpenURLAction::setSystemOpener(previous); }
};

} // namespace

TEST(ListActionTest, LinksAreEncodedAndOnlyWebAddressesOpen) {
    // An empty number still gives the bare scheme, not "none".
    EXPECT_EQ(destination(ListAction::call("")), "tel:");
    // Spaces become %20 while the leading + stays as it is.
    EXPECT_EQ(destination(ListAction::call("+49 30 1234")), "tel:+49%2030%201234");
    EXPECT_EQ(destination(ListAction::email("a b@c.org?x=1")), "mailto:a%20b@c.org?x=1");
    // A query keeps its delimiters; only what a URL cannot hold as it is gets encoded.
    EXPECT_EQ(destination(ListAction::email("a@b.org?subject=Hi&body=See you")),
              "mailto:a@b.org?subject=Hi&body=See%20you");
    // Non-ASCII bytes, quotes, a lone percent sign, the newline and angle brackets are each
    // percent-encoded, so "50%" followed by a quote becomes %2250%25%22.
    EXPECT_EQ(destination(ListAction::email("a@b.org?subject=Caf\xC3\xA9 \"50%\"\n<b>")),
              "mailto:a@b.org?subject=Caf%C3%A9%20%2250%25%22%0A%3Cb%3E");
    // A percent sign that already starts an escape such as %20 is kept, not turned into %2520.
    EXPECT_EQ(destination(ListAction::email("a@b.org?subject=already%20encoded")),
              "mailto:a@b.org?subject=already%20encoded");
    // Parentheses, hyphens, the semicolon and = pass through; only the spaces change.
    EXPECT_EQ(destination(ListAction::call("+1 (555) 123-4567;ext=8")), "tel:+1%20(555)%20123-4567;ext=8");
    EXPECT_EQ(destination(ListAction::open("https://example.org/a")), "https://example.org/a");
    // Of these strings only an https address with a host is accepted, so a bare "https:" is
    // refused too; a failure prints the string.
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https:", "ftp://example.org"})
        EXPECT_EQ(destination(ListAction::open(refused)), "none") << refused;
    EXPECT_EQ(destination(ListAction::copy("text")), "none");
}

TEST(ListActionTest, ARefusedAddressDrawsNothingAndAGoodOneReachesTheOpener) {
    // Installed before any tap, so every URL opened in this test lands in opened.urls.
    OpenedURLs opened;
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https:"}) {
        ui::TestHost host(ListAction::open(refused).button(), {60, 60});
        EXPECT_FALSE(paintsAnything(host.render())) << refused;
        // tap returns false when nothing at the centre of the 60 by 60 host takes the press.
        EXPECT_FALSE(host.tap(graphics::CGPoint{30, 30})) << refused;
    }
    EXPECT_TRUE(opened.urls.empty());

    ui::TestHost host(ListAction::open("https://example.org/a").button(), {60, 60});
    EXPECT_TRUE(paintsAnything(host.render())) << "the symbol";
    // Looks for any element carrying text; the web button should show only its symbol.
    EXPECT_TRUE(host.findAll([](const ui::Element& e) { return e.node().text().has_value(); }).empty())
        << "and no text beside it";
    host.tap(graphics::CGPoint{30, 30});
    ui::TestHost mail(ListAction::email("a@b.org?subject=Hi").button(), {60, 60});
    mail.tap(graphics::CGPoint{30, 30});
    // URLs are recorded in tap order, and the mail link goes through the same opener as the web
    // link.
    EXPECT_EQ(opened.urls, (std::vector<std::string>{"https://example.org/a", "mailto:a@b.org?subject=Hi"}));
}

TEST(ListActionTest, CopyingAnEmptyTextClearsAndWritesIt) {
    auto& pasteboard = desktop::Pasteboard::general();
    desktop::copyString(pasteboard, "before");
    const auto count = pasteboard.changeCount();
    // The closure gives a custom label in place of the symbol, so the tap below can find it by its
    // text.
    ui::TestHost host(ListAction::copy("").button([] { return uitest::box(20, 20, "label"); }), {60, 60});
    ASSERT_NE(host.findByText("label"), nullptr) << "the given label";
    host.tap(host.findByText("label"));
    // Clearing and writing each raise the change count by one, even when the text written is
    // empty.
    EXPECT_EQ(pasteboard.changeCount(), count + 2);
    // The pasteboard then holds an empty string, not no string.
    EXPECT_EQ(pasteboard.string(), std::optional<std::string>(""));
}

namespace {

// The counter is raised through the pointer, so it must outlive the view; the 20 by 10 label sits
// in a row 300 wide.
ui::View row(ViewKit::ListButtonStyle style, int* presses) {
    return ui::View(ui::Button([presses] { ++*presses; }, uitest::box(20, 10)))
        .buttonStyle(style)
        .frame(300, 30);
}

} // namespace

TEST(ListButtonStyleTest, TheLabelFadesWhilePressedAndTheWholeRowTakesClicks) {
    int presses = 0;
    ui::TestHost host(row(ViewKit::ListButtonStyle(), &presses), {300, 30});
    // Samples a point inside the label near the leading edge, which the test expects to be red.
    const auto labelPixel = [&] { return QColor(host.render().pixel(5, 15)); };
    EXPECT_EQ(labelPixel(), QColor(Qt::red)) << "at the leading edge";
    host.pointerDown({5, 15});
    // At half opacity over white, red's green channel becomes about 0 × 0.5 + 255 × 0.5 = 127.5,
    // hence 128 with a tolerance of 2.
    EXPECT_NEAR(labelPixel().green(), 128, 2) << "half faded while pressed";
    host.pointerUp({5, 15});
    EXPECT_EQ(labelPixel(), QColor(Qt::red));
    EXPECT_EQ(presses, 1);

    // x = 295 is far past the 20-point label, yet the press still counts.
    host.tap(graphics::CGPoint{295, 15});
    EXPECT_EQ(presses, 2) << "far right of the short label";

    // With 1 as the argument the pressed label keeps its full colour; this row shares the same
    // counter.
    ui::TestHost steady(row(ViewKit::ListButtonStyle(1), &presses), {300, 30});
    steady.pointerDown({5, 15});
    EXPECT_EQ(QColor(steady.render().pixel(5, 15)), QColor(Qt::red)) << "no feedback with 1";
    steady.pointerUp({5, 15});
}
