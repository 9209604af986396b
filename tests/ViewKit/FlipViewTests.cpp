/*
 * Drives ViewKit::FlipView in a 200 by 200 test host and checks which face shows, how far its two
 * 3D rotations have turned and which way taps, swipes and direct flag changes turn the card. Card
 * plays the caller: it owns the flipped state and registers it in a shared Handles map, through
 * which FlipHost reads and sets the flag from outside. FlipHost also sends taps and swipes at the
 * card's centre, reads the presented rotation angles, and samples rendered pixels to tell the red
 * front from the blue back.
 */
#include "Handles.h"
#include "SchemeRendering.h"
#include "TestBox.h"

#include "ViewKit/FlipView.h"

#include "ui/GeometryEffect.h"
#include "ui/Rotation3DEffect.h"
#include "ui/TestHost.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using ViewKit::FlipDirection;

// Defaults give a one-second turn, taps turning right and swipes accepted in all four directions.
struct Options {
    double duration = 1;
    FlipDirection tap = FlipDirection::right;
    std::vector<FlipDirection> swipes = {FlipDirection::left, FlipDirection::right, FlipDirection::up,
                                         FlipDirection::down};
};

// The caller of a flip view: it owns the flag, a red front and a blue back.
struct Card {
    Options options;
    uitest::HandlesPtr<bool> flags;
    ui::View body(ui::ViewContext& ctx) const {
        auto flipped = ctx.state<bool>("flipped", false);
        // Registers the state so FlipHost can read and set the flag.
        flags->keep("flipped", flipped);
        return ViewKit::FlipView(uitest::box(100, 100, "front", Qt::red), uitest::box(100, 100, "back", Qt::blue),
                                 flipped.binding(), options.duration, options.tap, options.swipes);
    }
};

struct Turn {
    double card = 0;    // degrees, as presented
    double content = 0; // degrees, as presented
    ui::RotationAxis axis;
};

class FlipHost {
public:
    // flags_ is declared before host_, so it already exists when the Card copies it.
    explicit FlipHost(Options options = {}, ui::EnvironmentValues environment = {})
        : host_(ui::View(Card{options, flags_}), {200, 200}, std::move(environment)) {}

    bool flipped() const { return (*flags_)["flipped"].value(); }
    void setFlipped(bool value) {
        (*flags_)["flipped"].set(value);
        host_.update();
    }
    // The centre of the host, which is also the centre of the 100 by 100 card.
    void tap() { host_.tap(graphics::CGPoint{100, 100}); }
    // Presses at the centre, moves half way and releases at the full translation without advancing
    // the clock, so the gesture counts as fast.
    void swipe(graphics::CGSize translation) {
        host_.pointerDown({100, 100});
        host_.pointerMove({100 + translation.width / 2, 100 + translation.height / 2});
        host_.pointerUp({100 + translation.width, 100 + translation.height});
    }
    // The two rotations, outer (card) first.
    Turn turn() const {
        // Exactly two Rotation3DEffect elements are expected; otherwise a zero Turn is returned
        // after the failure.
        const auto effects = host_.findAllType<ui::Rotation3DEffect>();
        EXPECT_EQ(effects.size(), 2u);
        if (effects.size() != 2) return {};
        const auto presented = [](const ui::Element* e) {
            const auto& effect = e->nodeAs<ui::detail::GeometryEffectNode<ui::Rotation3DEffect>>()->value();
            // Reads the animated angle as presented, not its target, and converts radians to
            // degrees.
            return e->presentedValue("geometryEffect", effect.angle) * 180 / std::numbers::pi;
        };
        const auto& card = effects[0]->nodeAs<ui::detail::GeometryEffectNode<ui::Rotation3DEffect>>()->value();
        return {presented(effects[0]), presented(effects[1]), card.axis};
    }
    // Whether the pixel `dx` right of the centre shows the front's red or the back's blue.
    char faceAt(int dx = 0) const {
        const QImage image = host_.render();
        const QColor c(image.pixel(100 + dx, 100));
        if (c.red() > 200 && c.blue() < 80) return 'F';
        if (c.blue() > 200 && c.red() < 80) return 'B';
        return '-';
    }
    void step(double seconds) { host_.stepFrame(seconds); }
    ui::TestHost& host() { return host_; }

private:
    uitest::HandlesPtr<bool> flags_ = std::make_shared<uitest::Handles<bool>>();
    ui::TestHost host_;
};

// Left and right turns rotate about the y axis, up and down turns about the x axis.
constexpr ui::RotationAxis vertical{0, 1, 0};
constexpr ui::RotationAxis horizontal{1, 0, 0};

} // namespace

TEST(FlipViewTest, ATapTurnsTowardsTheTapDirectionAboutItsAxis) {
    FlipHost left(Options{.tap = FlipDirection::left});
    left.tap();
    EXPECT_TRUE(left.flipped()) << "the binding changes as the turn starts";
    left.step(2);
    // A left turn has a negative angle; after 2 s of a 1 s turn both rotations have settled at
    // -180.
    EXPECT_DOUBLE_EQ(left.turn().card, -180);
    EXPECT_DOUBLE_EQ(left.turn().content, -180);
    EXPECT_EQ(left.turn().axis, vertical);

    FlipHost down(Options{.tap = FlipDirection::down});
    down.tap();
    down.step(2);
    EXPECT_DOUBLE_EQ(down.turn().card, -180);
    EXPECT_EQ(down.turn().axis, horizontal);

    FlipHost right;
    right.tap();
    right.step(2);
    right.tap();
    right.step(2);
    // Angles accumulate instead of wrapping, so the second right turn reaches 360.
    EXPECT_DOUBLE_EQ(right.turn().card, 360);
    EXPECT_DOUBLE_EQ(right.turn().content, 360);
    EXPECT_FALSE(right.flipped()) << "two turns bring the first face back";
    EXPECT_EQ(right.faceAt(), 'F');
}

TEST(FlipViewTest, TakesATapAndASwipeWhileATurnIsUnderWay) {
    // While the new face is still transparent and the old one is on its way out.
    FlipHost tapped;
    tapped.tap();
    tapped.step(0.1);
    EXPECT_FALSE(tapped.host().tap(graphics::CGPoint{190, 190})) << "outside the card";
    // A tap on the card mid-turn queues a second turn: the flag goes back to false at once and the
    // card ends at 360.
    EXPECT_TRUE(tapped.host().tap(graphics::CGPoint{100, 100}));
    EXPECT_FALSE(tapped.flipped());
    tapped.step(2);
    EXPECT_DOUBLE_EQ(tapped.turn().card, 360);
    EXPECT_DOUBLE_EQ(tapped.turn().content, 360);
    EXPECT_FALSE(tapped.flipped());
    EXPECT_EQ(tapped.faceAt(40), 'F');

    FlipHost swiped;
    swiped.tap();
    swiped.step(0.2);
    // An 80-point swipe to the right during a turn acts like a tap.
    swiped.swipe({80, 0});
    swiped.step(2);
    EXPECT_DOUBLE_EQ(swiped.turn().card, 360);
    EXPECT_FALSE(swiped.flipped());
}

TEST(FlipViewTest, TheFaceSwitchesHalfWayThroughTheTurn) {
    FlipHost card;
    EXPECT_EQ(card.faceAt(40), 'F') << "the front, flat";
    card.tap();
    card.step(0.4);
    // 0.4 of the 180-degree turn is 72 degrees; the content rotation stays at 0 until the half-way
    // switch.
    EXPECT_NEAR(card.turn().card, 72, 1);
    EXPECT_DOUBLE_EQ(card.turn().content, 0);
    EXPECT_EQ(card.faceAt(), 'F') << "the front, turned";
    EXPECT_EQ(card.faceAt(40), '-') << "and narrowed";
    card.host().renderPNG(QDir::temp().filePath("viewkit-flip-mid-turn-light.png"), 2);
    card.step(0.2);
    // Past half way the content jumps to 180, which keeps the back from showing mirrored.
    EXPECT_NEAR(card.turn().card, 108, 1);
    EXPECT_DOUBLE_EQ(card.turn().content, 180);
    EXPECT_EQ(card.faceAt(), 'B') << "the back, turned";
    card.step(0.4);
    EXPECT_DOUBLE_EQ(card.turn().card, 180);
    EXPECT_EQ(card.faceAt(40), 'B') << "the back, flat and not mirrored";

    // Renders the dark scheme mid-turn for a person to look at; nothing is asserted.
    FlipHost dark({}, viewkit_testing::inScheme(ui::ColorScheme::dark));
    dark.tap();
    dark.step(0.6);
    dark.host().renderPNG(QDir::temp().filePath("viewkit-flip-mid-turn-dark.png"), 2,
                          viewkit_testing::windowColour(ui::ColorScheme::dark));
}

TEST(FlipViewTest, SwipesTurnOnlyTowardsTheirListedDirectionsAboutTheTapAxis) {
    FlipHost none(Options{.swipes = {}});
    none.swipe({80, 0});
    none.step(2);
    EXPECT_FALSE(none.flipped());
    EXPECT_DOUBLE_EQ(none.turn().card, 0);
    none.tap();
    none.step(2);
    EXPECT_TRUE(none.flipped()) << "taps still turn";

    FlipHost upOnly(Options{.tap = FlipDirection::right, .swipes = {FlipDirection::up}});
    // Positive y points down, so this swipe is downward and is ignored.
    upOnly.swipe({0, 80});
    upOnly.step(2);
    EXPECT_FALSE(upOnly.flipped()) << "down is not listed";
    upOnly.swipe({0, -80});
    upOnly.step(2);
    EXPECT_TRUE(upOnly.flipped());
    EXPECT_DOUBLE_EQ(upOnly.turn().card, 180);
    EXPECT_EQ(upOnly.turn().axis, vertical) << "the axis of the tap direction";

    FlipHost slow;
    slow.host().pointerDown({100, 100});
    slow.host().pointerMove({140, 100});
    // 1.5 s between press and release makes the gesture too slow.
    slow.host().clock().advance(1.5);
    slow.host().pointerUp({180, 100});
    slow.step(2);
    EXPECT_FALSE(slow.flipped()) << "too slow to be a swipe";
}

TEST(FlipViewTest, SettingTheFlagSwitchesFacesWithoutATurnAndBadDurationsTurnAtOnce) {
    FlipHost card;
    // Setting the flag directly swaps faces without animating either rotation.
    card.setFlipped(true);
    EXPECT_EQ(card.faceAt(40), 'B');
    EXPECT_DOUBLE_EQ(card.turn().card, 0);
    EXPECT_DOUBLE_EQ(card.turn().content, 0);

    // Zero, negative and NaN durations all finish the turn within the first frame.
    for (const double duration : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        FlipHost quick(Options{.duration = duration});
        quick.tap();
        quick.step(0.0005);
        EXPECT_DOUBLE_EQ(quick.turn().card, 180) << duration;
        quick.step(0.01);
        EXPECT_DOUBLE_EQ(quick.turn().content, 180) << duration;
        EXPECT_EQ(quick.faceAt(40), 'B') << duration;
    }
}
