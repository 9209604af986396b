/*
 * Checks the ViewKit text components by building each one in a ui::TestHost, calling update to
 * evaluate the view tree, stepping frames to move time on, and reading back texts, frames, taps or
 * rendered images. The dot animation tests also compare the main run loop's pending count before
 * and after, to see whether a timer was scheduled or stopped. Small views built on ctx.state hand
 * a setter out through a shared_ptr, so a test can change state between updates. LinkText, the
 * multiline submit modifier and TextReplacement are checked through their output and their
 * callbacks.
 */
#include "ScopedEnvironment.h"

#include "ViewKit/DotLoadingAnimation.h"
#include "ViewKit/DotLoadingAnimationText.h"
#include "ViewKit/LinkText.h"
#include "ViewKit/LinkTextLinkStyle.h"
#include "ViewKit/MultilineSubmitViewModifier.h"
#include "ViewKit/TextReplacement.h"

#include "foundation/RunLoop.h"
#include "ui/ColorScheme.h"
#include "ui/EnvironmentActions.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Frame.h"
#include "ui/LayoutAxis.h"
#include "ui/Stack.h"
#include "ui/State.h"
#include "ui/TestHost.h"
#include "ui/Text.h"
#include "ui/TextContext.h"
#include "ui/TextField.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using ViewKit::DotLoadingAnimation;
using ViewKit::DotLoadingAnimationText;
using ViewKit::LinkText;
using ViewKit::TextReplacement;

namespace {

// The dots a host shows now.
std::string shownDots(ui::TestHost& host) {
    // Tries the three dot strings longest first and returns the first one the host finds as a
    // text.
    for (std::string dots : {"...", "..", "."})
        if (host.findByText(dots)) return dots;
    // When no dot string is found, the test reads it as zero dots shown.
    return "";
}

} // namespace

// With 3 dots every 0.5 s, the row reads "" at 0 and at 0.25 s, "." at 0.5, ".." at 1.0 and "..."
// at 1.5, then wraps to "" at 2.0 and "." at 2.5. That is four states per cycle, one per interval.
TEST(DotLoadingAnimationTests, CountsUpOnceEachIntervalFromTheFirstIntervalOn) {
    ui::TestHost host(ui::View(DotLoadingAnimation(3, 0.5)));
    host.update();
    std::vector<std::string> seen{shownDots(host)};
    host.stepFrame(0.25);
    seen.push_back(shownDots(host)); // not yet an interval
    host.stepFrame(0.25);
    seen.push_back(shownDots(host));
    for (int i = 0; i < 4; ++i) {
        host.stepFrame(0.5);
        seen.push_back(shownDots(host));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", ".", "..", "...", "", "."}));
}

TEST(DotLoadingAnimationTests, SmallAndBadCountsAndIntervals) {
    {
        // With one dot every second, the row alternates between none and one, so the four readings
        // "", ".", "", "." joined with "|" make "|.||.".
        ui::TestHost host(ui::View(DotLoadingAnimation(1, 1)));
        host.update();
        std::string seen = shownDots(host);
        for (int i = 0; i < 3; ++i) {
            host.stepFrame(1);
            seen += "|" + shownDots(host);
        }
        EXPECT_EQ(seen, "|.||.");
    }
    // A count of zero or below shows no dots at any step.
    for (int count : {0, -2}) {
        ui::TestHost host(ui::View(DotLoadingAnimation(count, 0.5)));
        for (int i = 0; i < 4; ++i) {
            host.stepFrame(0.5);
            EXPECT_EQ(shownDots(host), "") << count;
        }
    }
    // An interval of zero, below zero or NaN must schedule nothing on the main run loop and must
    // leave the row empty.
    for (double interval : {0.0, -1.0, std::nan("")}) {
        // Read before the host exists, so any timer the animation adds would show as a rise.
        const auto pendingBefore = foundation::RunLoop::main().pendingCount();
        ui::TestHost host(ui::View(DotLoadingAnimation(3, interval)));
        host.update();
        EXPECT_EQ(foundation::RunLoop::main().pendingCount(), pendingBefore) << interval;
        EXPECT_EQ(shownDots(host), "");
    }
}

TEST(DotLoadingAnimationTests, KeepsItsTimerUnderAParentThatReEvaluatesOftenAndStopsItWhenGone) {
    struct Parent {
        std::shared_ptr<std::function<void()>> bump;
        ui::View body(ui::ViewContext& ctx) const {
            auto generation = ctx.state<int>("generation", 0);
            *bump = [generation] { generation.set(*generation + 1); };
            // Reading generation makes this body depend on it, so each bump re-evaluates Parent;
            // the opacity stays 1 while generation counts up from 0.
            return ui::View(DotLoadingAnimation(3, 0.5)).opacity(*generation >= 0 ? 1 : 0);
        }
    };
    const auto pendingBefore = foundation::RunLoop::main().pendingCount();
    auto bump = std::make_shared<std::function<void()>>();
    ui::TestHost host(ui::View(Parent{bump}));
    host.update();
    std::vector<std::string> seen;
    for (int step = 1; step <= 6; ++step) { // 0.3 s apart: 0.3 ... 1.8
        host.stepFrame(0.3);
        (*bump)();
        host.update();
        seen.push_back(shownDots(host));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", ".", ".", "..", "..", "..."}));

    // Swapping in an empty root removes the animation, and the pending count must fall back to its
    // starting value, which shows its timer is gone.
    host.setRoot(ui::View());
    host.update();
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), pendingBefore);
}

// With three dots, the text's frame must keep one width through every tick. With zero dots, it
// must be exactly as wide as a plain "Loading" text, and the three-dot width must be larger than
// that.
TEST(DotLoadingAnimationTests, TextKeepsOneWidthAndZeroDotsAreAsWideAsTheLabel) {
    ui::TestHost host(ui::View(DotLoadingAnimationText{"Loading", nullptr, 3, 0.5}));
    host.update();
    auto width = [&] { return ui::TestHost::frame(host.findType<DotLoadingAnimationText>()).width(); };
    const double first = width();
    for (int i = 0; i < 4; ++i) {
        host.stepFrame(0.5);
        EXPECT_DOUBLE_EQ(width(), first);
    }

    ui::TestHost bare(ui::View(DotLoadingAnimationText{"Loading", nullptr, 0, 0.5}));
    ui::TestHost label(ui::View(ui::Text("Loading")));
    bare.update();
    label.update();
    EXPECT_DOUBLE_EQ(ui::TestHost::frame(bare.findType<DotLoadingAnimationText>()).width(),
                     ui::TestHost::frame(label.findByText("Loading")).width());
    EXPECT_GT(first, ui::TestHost::frame(label.findByText("Loading")).width());
}

namespace {

// The dots the running animation shows (not the sizing row's).
std::string liveDots(const ui::TestHost& host) {
    // The search is depth-first. A node with a text returns that text without looking at its
    // children, and an empty result lets the search go on to the next sibling, so the first
    // non-empty text under the animation wins.
    std::function<std::string(const ui::Element&)> search = [&](const ui::Element& e) -> std::string {
        if (auto text = e.node().text()) return *text;
        for (const auto& child : e.children()) {
            if (auto found = search(*child); !found.empty()) return found;
        }
        return "";
    };
    const auto* animation = host.findType<DotLoadingAnimation>();
    // "?" tells a missing animation apart from one that shows no dots.
    return animation ? search(*animation) : "?";
}

// A loading label whose count its caller changes while it runs.
struct CountedDots {
    int first;
    std::shared_ptr<std::function<void(int)>> setCount;
    ui::View body(ui::ViewContext& ctx) const {
        // Seeded from first only when the state is created; later changes come through setCount.
        auto count = ctx.state<int>("count", first);
        *setCount = [count](int value) { count.set(value); };
        return ui::View(DotLoadingAnimationText{"Loading", nullptr, *count, 0.5});
    }
};

} // namespace

// Going up, the count changes from 1 to 5 after one dot, and the row carries on from there: "..",
// "...", "....", ".....", then it wraps to "" and ".". Going down, the count changes from 5 to 1
// after three dots, the row drops straight to ".", and then it alternates between "" and ".".
TEST(DotLoadingAnimationTests, FollowsACountChangedWhileItRunsBothWays) {
    auto setCount = std::make_shared<std::function<void(int)>>();
    ui::TestHost label(ui::View(ui::Text("Loading")));
    label.update();
    const double labelWidth = ui::TestHost::frame(label.findByText("Loading")).width();
    // Steps n intervals of 0.5 s, reads the live dots after each one and runs check at every step.
    auto ticks = [](ui::TestHost& host, int n, const std::function<void()>& check) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            host.stepFrame(0.5);
            seen.push_back(liveDots(host));
            check();
        }
        return seen;
    };

    ui::TestHost up(ui::View(CountedDots{1, setCount}), {400, 100});
    up.update();
    EXPECT_EQ(ticks(up, 1, [] {}), std::vector<std::string>{"."});
    (*setCount)(5);
    up.update();
    EXPECT_EQ(ticks(up, 6, [] {}), (std::vector<std::string>{"..", "...", "....", ".....", "", "."}));

    ui::TestHost down(ui::View(CountedDots{5, setCount}), {400, 100});
    down.update();
    EXPECT_EQ(ticks(down, 3, [] {}), (std::vector<std::string>{".", "..", "..."}));
    (*setCount)(1);
    // After this update, before any tick, the three dots already shown must give way to at most
    // one.
    down.update();
    // Neither the dots nor the label reach past the width the new count reserves.
    const auto uncut = [&] {
        // Every "Loading" text, the running one and any sizing copy, must match the plain label's
        // width, so none of them is cut short.
        for (const auto* text :
             down.findAll([](const ui::Element& e) { return e.node().text() == "Loading"; }))
            EXPECT_DOUBLE_EQ(ui::TestHost::frame(text).width(), labelWidth);
        EXPECT_LE(liveDots(down).size(), 1u);
    };
    uncut();
    EXPECT_EQ(liveDots(down), ".");
    // Each tick checks again that nothing grows past the one-dot width.
    EXPECT_EQ(ticks(down, 4, uncut), (std::vector<std::string>{"", ".", "", "."}));
}

// markdown joins the components into one sentence. Text goes in as it is, a link becomes
// [title](address), and a style wraps the whole link in *** for bold italic, * for italic or **
// for bold.
TEST(LinkTextTests, RendersOneMarkdownSentence) {
    const foundation::URL url = *foundation::URL::fromString("https://x.org/terms");
    using C = LinkText::Component;
    const LinkText::LinkStyle plain{};
    EXPECT_EQ(LinkText({C::text("Read our "), C::link("terms", url), C::text(".")}).markdown(plain),
              "Read our [terms](https://x.org/terms).");
    EXPECT_EQ(LinkText({C::link("t", url, LinkText::LinkStyle::boldItalic())}).markdown(plain),
              "***[t](https://x.org/terms)***");
    EXPECT_EQ(LinkText({C::link("t", url, LinkText::LinkStyle::italic_())}).markdown(plain),
              "*[t](https://x.org/terms)*");
    // A link's own style wins over the one passed in, so the plain style here drops the bold
    // italic marks.
    EXPECT_EQ(LinkText({C::link("t", url, plain)}).markdown(LinkText::LinkStyle::boldItalic()),
              "[t](https://x.org/terms)");
    // A link without a style takes the one passed in, here bold only.
    EXPECT_EQ(LinkText({C::link("t", url)}).markdown(LinkText::LinkStyle{true, false}),
              "**[t](https://x.org/terms)**");
    EXPECT_EQ(LinkText({}).markdown(plain), "");
    // A link with no address keeps empty parentheses.
    EXPECT_EQ(LinkText({C::link("t", std::nullopt)}).markdown(plain), "[t]()");
    // A closing parenthesis in the address is escaped with a backslash, so it does not end the
    // link early.
    EXPECT_EQ(LinkText({C::link("t", *foundation::URL::fromString("https://x.org/a)b"))}).markdown(plain),
              "[t](https://x.org/a\\)b)");
}

TEST(LinkTextTests, TakesTheEnvironmentsStyleAndShowsTheSentence) {
    const foundation::URL url = *foundation::URL::fromString("https://x.org/terms");
    using C = LinkText::Component;
    // The asterisks in the text component are read as markdown emphasis, so the shown sentence has
    // none of them.
    ui::View text(LinkText({C::text("Read *our* "), C::link("terms", url)}));
    // The link style comes from the environment through the linkStyle modifier, not from the
    // component.
    ui::TestHost host(text | ViewKit::linkStyle(LinkText::LinkStyle::boldItalic()));
    host.update();
    EXPECT_NE(host.findByText("Read our terms"), nullptr);

    ui::TestHost empty(ui::View(LinkText({})));
    empty.update();
    // An empty LinkText takes no width.
    EXPECT_EQ(ui::TestHost::frame(empty.findType<LinkText>()).width(), 0);

    // The sentence is a key of the main bundle's table, whose entry replaces it.
    testing_support::ScopedEnvironment all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    // The sentence is looked up for the language that LANGUAGE names, here German, with the other
    // two variables cleared.
    testing_support::ScopedEnvironment language("LANGUAGE", "de");
    ui::TestHost translated(ui::View(LinkText({C::text("Read our "), C::link("terms", url), C::text(".")})));
    translated.update();
    // The translated entry replaces the whole sentence, link title included.
    EXPECT_NE(translated.findByText("Lies unsere Bedingungen."), nullptr);
}

TEST(LinkTextTests, AClickOnALinkOpensExactlyItsAddress) {
    std::vector<std::string> opened;
    // Records each opened address and reports it as handled.
    ui::OpenURLAction open([&](const foundation::URL& url) {
        opened.push_back(url.absoluteString());
        return ui::OpenURLAction::Result::handled;
    });
    using C = LinkText::Component;
    // The second address holds a parenthesis, so the tap must open the whole address, not just the
    // part before the escape.
    for (const std::string address : {"https://x.org/terms", "https://x.org/a)b"}) {
        opened.clear();
        ui::View text(
            LinkText({C::text("Read our "), C::link("terms", *foundation::URL::fromString(address))}));
        ui::TestHost host(text.environment(ui::OpenURLKey{}, open).frame(300, 40, ui::Alignment::topLeading));
        host.update();
        const auto frame = ui::TestHost::frame(host.findType<LinkText>());
        // A point three in from the left edge is on "Read", which is plain text, so nothing opens.
        host.tap({frame.minX() + 3, frame.midY()}); // on "Read"
        EXPECT_TRUE(opened.empty());
        // Eight in from the right edge is on the link "terms", which must open its address exactly
        // once.
        host.tap({frame.maxX() - 8, frame.midY()}); // on "terms"
        EXPECT_EQ(opened, std::vector<std::string>{address});
    }
}

// A line feed typed into the focused vertical field makes the modifier strip the line breaks,
// submit the stripped text once and drop the focus. Text set while the field is unfocused, or a
// lone carriage return, is left alone.
TEST(MultilineSubmitTests, ALineFeedInTheFocusedFieldSubmitsTheCleanedTextOnce) {
    struct Form {
        std::shared_ptr<ui::Binding<std::string>> text;
        std::shared_ptr<std::vector<std::string>> submits;
        std::shared_ptr<ui::Binding<bool>> focus;
        ui::View body(ui::ViewContext& ctx) const {
            auto value = ctx.state<std::string>("text", "");
            *text = value.binding();
            auto binding = value.binding();
            auto s = submits;
            return ui::View(ui::TextField("Note", binding, ui::Axis::vertical)) |
                   ViewKit::multilineSubmit(binding, ui::SubmitLabel::done,
                                            [s, binding] { s->push_back(binding.get()); });
        }
    };
    // A constant placeholder until the first update replaces it with the state's binding.
    auto text = std::make_shared<ui::Binding<std::string>>(ui::Binding<std::string>::constant(""));
    auto submits = std::make_shared<std::vector<std::string>>();
    ui::TestHost host(ui::View(Form{text, submits, nullptr}));
    host.update();
    auto* field = host.findByTypeName("Representable");
    ASSERT_NE(field, nullptr);

    // Written by code while unfocused: stays, no submit.
    text->set("x\ny");
    host.update();
    EXPECT_EQ(text->get(), "x\ny");
    EXPECT_TRUE(submits->empty());

    const std::vector<std::pair<std::string, std::string>> cases{
        {"Buy milk\n", "Buy milk"}, {"a\nb\nc", "abc"}, {"a\r\nb", "ab"}};
    for (const auto& [typed, cleaned] : cases) {
        submits->clear();
        // Tapping the field focuses it, which the modifier needs before it acts on a line feed.
        host.tap(field);
        ASSERT_NE(host.focusedElement(), nullptr) << typed;
        text->set(typed);
        host.update();
        host.update();
        // For example, "a\nb\nc" becomes "abc", and "a\r\nb" becomes "ab" because the carriage
        // return goes with the line feed that follows it.
        EXPECT_EQ(text->get(), cleaned);
        EXPECT_EQ(*submits, std::vector<std::string>{cleaned});
        EXPECT_EQ(host.focusedElement(), nullptr);
    }

    submits->clear();
    host.tap(field);
    // A carriage return without a line feed is not a line break here: the text does not change,
    // nothing is submitted, and the field keeps the focus.
    text->set("a\rb");
    host.update();
    EXPECT_EQ(text->get(), "a\rb");
    EXPECT_TRUE(submits->empty());
    EXPECT_NE(host.focusedElement(), nullptr);
}

// Each match of target, scanned left to right without overlap, is replaced by the builder's Text.
// The builder is called once more than there are matches, always with the target, so "{x} is {x}"
// gives three calls and "plain" gives one.
TEST(TextReplacementTests, SplitsAtEveryOccurrenceAndCallsTheBuilderOncePerPiece) {
    struct Run {
        std::vector<std::string> received;
        std::vector<std::string> pieces(const std::string& s, const std::string& target) {
            received.clear();
            // The builder records its argument and wraps it in angle brackets, so the replaced
            // pieces show in the output.
            const TextReplacement replaced(s, target, [this](const std::string& t) {
                received.push_back(t);
                return ui::Text::verbatim("<" + t + ">");
            });
            std::vector<std::string> out;
            // Resolving with a default context turns the content into text runs; these unstyled
            // pieces come back as one run.
            for (const auto& run : replaced.content().resolve(ui::TextContext{}))
                out.push_back(run.text);
            return out;
        }
    } run;
    using V = std::vector<std::string>;
    EXPECT_EQ(run.pieces("{x} is {x}", "{x}"), (V{"<{x}> is <{x}>"}));
    EXPECT_EQ(run.received, (V{"{x}", "{x}", "{x}"}));
    EXPECT_EQ(run.pieces("{x}{x}", "{x}"), (V{"<{x}><{x}>"}));
    EXPECT_EQ(run.received.size(), 3u);
    EXPECT_EQ(run.pieces("plain", "{x}"), (V{"plain"}));
    EXPECT_EQ(run.received.size(), 1u);
    // Empty input yields no runs at all, though the builder is still called once.
    EXPECT_EQ(run.pieces("", "{x}"), V{});
    EXPECT_EQ(run.received.size(), 1u);
    // An empty target matches nothing: the text is unchanged, and the builder is called only with
    // the empty target.
    EXPECT_EQ(run.pieces("a{x}b", ""), (V{"a{x}b"}));
    EXPECT_EQ(run.received, (V{""}));
    // "aaa" holds "aa" once from the left, and the trailing "a" stays plain.
    EXPECT_EQ(run.pieces("aaa", "aa"), (V{"<aa>a"}));
    EXPECT_EQ(run.received.size(), 2u);
}

// A red replacement of every "word" in thirty repeated phrases must wrap to the same height as the
// same text drawn plain at 200 wide. fixedSize(false, true) lets each one grow to its full height.
TEST(TextReplacementTests, ColouredReplacementsWrapLikeThePlainText) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "word " + std::to_string(i) + " and more ";
    const TextReplacement replaced(text, "word", [](const std::string& t) {
        return ui::Text::verbatim(t).foregroundColor(QColor(Qt::red));
    });
    ui::TestHost coloured(
        ui::View(replaced).frame(200, std::nullopt, ui::Alignment::topLeading).fixedSize(false, true));
    ui::TestHost plain(ui::View(ui::Text::verbatim(text))
                           .frame(200, std::nullopt, ui::Alignment::topLeading)
                           .fixedSize(false, true));
    coloured.update();
    plain.update();
    const auto* a = coloured.findByTypeName("Text");
    const auto* b = plain.findByTypeName("Text");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->frame().size.height, b->frame().size.height);
    EXPECT_GT(a->frame().size.height, 40);
}

// Lays out every component in a 260 by 240 stack and renders it in the light and the dark scheme,
// on a background colour chosen for each.
TEST(TextComponentGallery, DrawsInBothSchemes) {
    using C = LinkText::Component;
    const auto url = *foundation::URL::fromString("https://x.org/terms");
    auto gallery = [&] {
        return ui::VStack(
                   ui::HorizontalAlignment::leading, 12,
                   {ui::View(DotLoadingAnimationText{"Loading", nullptr, 3, 0.5}),
                    ui::View(
                        LinkText({C::text("Read our "), C::link("terms", url), C::text(" and "),
                                  C::link("privacy", url, LinkText::LinkStyle::boldItalic()), C::text(".")})),
                    ui::View(TextReplacement("Hello {name}, welcome back, {name}!", "{name}",
                                             [](const std::string&) {
                                                 return ui::Text::verbatim("Ada").bold().foregroundColor(
                                                     QColor(Qt::red));
                                             })),
                    ui::View(ui::TextField("Add a note",
                                           ui::Binding<std::string>::constant("First line\nsecond line"),
                                           ui::Axis::vertical)),
                    ui::View(ui::TextField("Add a note", ui::Binding<std::string>::constant(""),
                                           ui::Axis::vertical))})
            .padding(16)
            .frame(260, 240, ui::Alignment::topLeading);
    };
    for (auto scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        ui::EnvironmentValues environment;
        environment.set<ui::ColorSchemeKey>(scheme);
        ui::TestHost host(gallery(), {260, 240}, environment);
        // Steps a second, so the animated parts have run before the render.
        host.stepFrame(1.0);
        const QImage image =
            host.render(2, scheme == ui::ColorScheme::light ? QColor(236, 236, 236) : QColor(40, 40, 40));
        ASSERT_FALSE(image.isNull());
        // Setting TEXT_COMPONENTS_PNG saves each render under that path prefix, with a
        // "-light.png" or "-dark.png" suffix.
        if (const char* path = std::getenv("TEXT_COMPONENTS_PNG"))
            image.save(QString(path) + (scheme == ui::ColorScheme::light ? "-light.png" : "-dark.png"));
    }
}
