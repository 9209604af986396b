// The shake, wiggle, jump and spin on a card, driven by the test host's frames.
#include "SimulatedEffectHost.h"

#include "Flair/AnyChangeEffect.h"
#include "Flair/AnyConditionalEffect.h"
#include "Flair/ConditionalEffect.h"
#include "Flair/FrameInterval.h"
#include "Flair/JumpSimulation.h"
#include "Flair/JumpSimulationModifier.h"
#include "Flair/ShakeSimulation.h"
#include "Flair/ShakeSimulationModifier.h"
#include "Flair/SpinSimulation.h"
#include "Flair/SpinSimulationModifier.h"
#include "Flair/SquishOffset.h"
#include "Flair/Transform3DEffect.h"
#include "Flair/WiggleSimulationModifier.h"
#include "foundation/RunLoop.h"
#include "ui/DisplayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace flairtest;

namespace {

using Effect = Flair::AnyChangeEffect;
// pi and degree turn the test's degree values into the radians that the effects use.
constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
// This is the frame length used throughout, and also the longest step a frame may take.
constexpr double thirtieth = 1.0 / 30;

// This reads the ShakeSimulation stored under "simulation" for modifier M. The shake and the
// wiggle both keep their state under that key.
template <class M> Flair::ShakeSimulation shakeState(const EffectHost& h) {
    return h.state<M, Flair::ShakeSimulation>("simulation");
}
Flair::JumpSimulation jumpState(const EffectHost& h) {
    return h.state<Flair::JumpSimulationModifier, Flair::JumpSimulation>("jump");
}
Flair::SpinSimulation spinState(const EffectHost& h) {
    return h.state<Flair::SpinSimulationModifier, Flair::SpinSimulation>("spin");
}

// Frames of 1/30 s from a kick until its counter has run down: still running one frame short
// of `seconds`, done one frame after.
template <class M> void expectRunsDownIn(EffectHost& h, double seconds, const std::string& what) {
    // For example, 0.8 s gives 24 frames: after 23 the counter must still be above 0, and after 25
    // it must be 0.
    const int frames = int(std::lround(seconds / thirtieth));
    for (int i = 0; i < frames - 1; ++i)
        h.host.stepFrame(thirtieth);
    EXPECT_GT(shakeState<M>(h).count, 0) << what;
    h.host.stepFrame(thirtieth);
    h.host.stepFrame(thirtieth);
    EXPECT_EQ(shakeState<M>(h).count, 0) << what;
}

// Before any change the counter is 0 and the host is paused. A kick sets the counter to 2, which
// then runs down at 2 per phase length.
template <class M> void expectCounterRunsDown(Effect effect, double seconds, const std::string& what) {
    EffectHost h(std::move(effect));
    EXPECT_EQ(shakeState<M>(h).count, 0);
    EXPECT_FALSE(h.isRunning()) << what << ": paused before the first change";
    h.kick();
    EXPECT_EQ(shakeState<M>(h).count, 2) << what;
    expectRunsDownIn<M>(h, seconds, what);
}

// The card, wiggled by a repeating conditional effect that plays once at the start.
struct ConditionalWiggle {
    // The condition is true from the start, so the repeating wiggle plays once when the view first
    // appears, without a kick.
    ui::View body(ui::ViewContext&) const {
        return card() |
               Flair::conditionalEffect(Flair::AnyConditionalEffect::repeat(Effect::wiggle(), 100), true);
    }
};

} // namespace

TEST(ShakeEffectTest, TheCounterRunsDownOverThePhaseLength) {
    using Rate = Effect::ShakeRate;
    using WRate = Effect::WiggleRate;
    using Shake = Flair::ShakeSimulationModifier;
    using Wiggle = Flair::WiggleSimulationModifier;
    // The counter of 2 lasts one phase length: 0.8 s by default, 0.3 s for fast, and 1.2 s when
    // given.
    expectCounterRunsDown<Shake>(Effect::shake(), 0.8, "shake");
    expectCounterRunsDown<Shake>(Effect::shake(Rate::fast()), 0.3, "shake fast");
    expectCounterRunsDown<Shake>(Effect::shake(Rate::phaseLength(1.2)), 1.2, "shake 1.2");
    expectCounterRunsDown<Wiggle>(Effect::wiggle(), 0.8, "wiggle");
    expectCounterRunsDown<Wiggle>(Effect::wiggle(WRate::fast()), 0.3, "wiggle fast");
    expectCounterRunsDown<Wiggle>(Effect::wiggle(WRate::phaseLength(1.2)), 1.2, "wiggle 1.2");

    EffectHost conditional{ui::View(ConditionalWiggle{})};
    // A counter of 6, at 2 per phase length, takes three phase lengths, which is 2.4 s here.
    EXPECT_EQ(shakeState<Wiggle>(conditional).count, 6) << "under a conditional effect a kick lasts longer";
    expectRunsDownIn<Wiggle>(conditional, 2.4, "three phase lengths");
    // An empty root takes the card away before the run loop is advanced.
    conditional.host.setRoot(ui::View());
    conditional.host.update();
    foundation::RunLoop::main().advance(200); // the pending repeat fires here, not in a later test
}

TEST(ShakeEffectTest, FramesStepAtMostAThirtiethAndADateGoneBackDoesNotStopIt) {
    using Shake = Flair::ShakeSimulationModifier;
    EffectHost h(Effect::shake());
    h.kick();
    // The 0.5 s frame is cut to maximumFrameInterval. At 1/30 s this leaves 2 - 2*(1/30/0.8) = 2 -
    // 1/12.
    h.host.stepFrame(0.5);
    EXPECT_DOUBLE_EQ(shakeState<Shake>(h).count, 2 - 2 * (Flair::maximumFrameInterval / 0.8));
    for (int i = 0; i < 5; ++i)
        h.host.stepFrame(thirtieth);
    // After six capped steps, 0.2 s in all, the counter has dropped by 2*0.2/0.8 = 0.5, leaving
    // 1.5.
    EXPECT_NEAR(shakeState<Shake>(h).count, 1.5, 1e-12);
    h.kick();
    // The kick keeps the 0.5 fraction of the phase and adds 2.
    EXPECT_NEAR(shakeState<Shake>(h).count, 2.5, 1e-12) << "a running shake keeps its phase";

    const auto before = shakeState<Shake>(h);
    // Setting the clock 5 s back makes the next frame earlier than the last one.
    h.host.clock().set(h.host.clock().now() - 5);
    h.host.stepFrame();
    EXPECT_EQ(shakeState<Shake>(h), before) << "a frame dated earlier steps by 0";
    // After the backward date, a new kick must still start a visible shake.
    h.kick();
    const double kicked = shakeState<Shake>(h).count;
    std::vector<double> shown;
    for (int i = 0; i < 20; ++i) {
        h.host.stepFrame();
        shown.push_back(shakeState<Shake>(h).displacement);
    }
    // stepFrame() without an argument advances 1/60 s here, so 20 frames take 2*(20/60/0.8) off
    // the counter.
    EXPECT_NEAR(shakeState<Shake>(h).count, kicked - 2 * (20.0 / 60 / 0.8), 1e-9)
        << "the next change still shakes";
    // Across the 20 frames the displacement must span more than 5 points, so the card is visibly
    // moving.
    EXPECT_GT(*std::max_element(shown.begin(), shown.end()) - *std::min_element(shown.begin(), shown.end()),
              5);
}

TEST(ShakeEffectTest, ShakesInDepthWigglesInPlaneAndPausesSoonAfter) {
    EffectHost h(Effect::shake());
    h.kick();
    h.host.stepFrames(8);
    const double d = shakeState<Flair::ShakeSimulationModifier>(h).displacement;
    // The displacement must exceed 1 in size, so that the checks below compare a real turn.
    ASSERT_GT(std::abs(d), 1);
    const auto shown = h.effect<Flair::Transform3DEffect>();
    // The card turns d*0.5° about y, and this is half that angle, as the quaternion needs. For
    // example, d = 10 gives 5° and a half of 2.5°.
    const double half = d * 0.5 * degree / 2;
    // The card shifts sideways by d and moves 20 back in depth. The anchor sits at the same depth
    // of -20.
    EXPECT_EQ(shown.trs().translation, (Flair::Vector3{d, 0, -20}));
    EXPECT_NEAR(shown.trs().rotation.iy, std::sin(half), 1e-15);
    EXPECT_NEAR(shown.trs().rotation.r, std::cos(half), 1e-15);
    EXPECT_EQ(shown.trs().rotation.ix, 0);
    EXPECT_EQ(shown.trs().rotation.iz, 0);
    EXPECT_EQ(shown.anchor(), (Flair::Anchor3D{ui::UnitPoint::center, -20}));
    EXPECT_EQ(shown.perspective(), 1.0 / 6);

    const auto wiggled = Flair::WiggleSimulationModifier::effect(16).trs().rotation;
    // The wiggle turns about z, and 2*atan2(iz, r) recovers its angle: half a degree per unit, so
    // 16 gives 8°.
    EXPECT_NEAR(2 * std::atan2(wiggled.iz, wiggled.r), 8 * degree, 1e-15) << "16 turns it 8°";

    // runToRest counts the frames after the 8 already stepped. At 60 Hz, 48 frames are 0.8 s and
    // 90 frames are 1.5 s.
    const int frames = h.runToRest() + 8;
    EXPECT_GT(frames, 48) << "runs past its phase length while the follower settles";
    EXPECT_LE(frames, 90);
    // At rest the whole simulation must equal a default one, not merely be still.
    EXPECT_EQ(shakeState<Flair::ShakeSimulationModifier>(h), Flair::ShakeSimulation{});
}

TEST(JumpEffectTest, JumpsToItsHeightAndSquashesOnItsBottomEdge) {
    EffectHost h(Effect::jump(20));
    // This is the card's frame before any jump, for comparison with the squashed frame.
    const auto rest = ui::TestHost::frame(h.host.find("card"));
    h.kick();
    // Upward is negative, so the launch velocity for 20 pt is about -309.06.
    EXPECT_NEAR(-jumpState(h).velocity, 309.06, 0.005);
    double highest = 0;
    bool squashed = false;
    for (int frame = 0; frame < 120; ++frame) {
        h.host.stepFrame();
        const auto jump = jumpState(h);
        // This tracks the highest point of the first rise only. It stops once the card has landed
        // and squashed.
        if (jump.velocity < 0 && !squashed) highest = std::min(highest, jump.displacement);
        // A displacement above 1 means the card has passed below its rest line. The first such
        // frame is the squash, checked once.
        if (jump.displacement > 1 && !squashed) {
            squashed = true;
            const auto shown = ui::TestHost::frame(h.host.find("card"));
            EXPECT_LT(shown.size.height, rest.size.height);
            EXPECT_GT(shown.size.width, rest.size.width);
            EXPECT_NEAR(shown.maxY(), rest.maxY(), 1e-9) << "the bottom edge stays";
            EXPECT_NEAR(shown.midX(), rest.midX(), 1e-9);
            // The squash keeps the area: it is shorter and wider by the same factor.
            EXPECT_NEAR(shown.size.width * shown.size.height, rest.size.width * rest.size.height, 1e-9);
        }
    }
    // The peak must come within 2 pt of the asked-for 20 pt height, without overshooting it.
    EXPECT_GE(-highest, 18);
    EXPECT_LE(-highest, 20);
    EXPECT_TRUE(squashed);
    EXPECT_GT(h.runToRest(), 0);
    EXPECT_EQ(h.effect<Flair::SquishOffset>().displacement, 0);

    // An infinite or NaN height gives a launch velocity of 0, so a kick starts nothing.
    for (double height :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EffectHost odd(Effect::jump(height));
        odd.kick();
        EXPECT_FALSE(odd.isRunning()) << height << " does not jump";
        odd.host.stepFrames(3);
        EXPECT_EQ(odd.effect<Flair::SquishOffset>().displacement, 0);
    }
}

TEST(SpinEffectTest, SpinsAtTheRatesSpeedAndRestsOnTheNextWholeTurn) {
    using Spin = Flair::SpinSimulationModifier;
    // The same spin runs at three frame rates, passed to runToRest as the frame length 1/hz.
    for (double hz : {30.0, 60.0, 120.0}) {
        EffectHost h(Effect::spin());
        h.kick();
        // A default kick sets the speed to 360 °/s.
        EXPECT_EQ((spinState(h).velocity), 360);
        EXPECT_GT(h.runToRest(1 / hz), 0);
        // It slows once a frame, so at fewer frames a second it turns further.
        const double first = spinState(h).angle;
        if (hz == 60) {
            EXPECT_EQ(first, 360);
        }
        // At every rate the spin must rest on a whole number of turns.
        EXPECT_EQ(std::fmod(first, 360), 0) << hz << " Hz rests on " << first;
        h.kick();
        EXPECT_GT(h.runToRest(1 / hz), 0);
        // The angle keeps growing past each turn. It is not brought back into 0–360.
        EXPECT_GT((spinState(h).angle), first) << "never wrapped";
        EXPECT_EQ(std::fmod(spinState(h).angle, 360), 0);
        const auto shown = h.effect<Flair::ShadedTransform3DEffect>();
        // On a whole turn the card faces the viewer again, so its shade brightness is 0.
        EXPECT_NEAR(Flair::shadeBrightness(shown.animatableData.first, shown.lightSource), 0, 1e-15);
    }
    {
        EffectHost h(Effect::spin());
        h.kick();
        h.host.stepFrame(0.5);
        // The 0.5 s tick is cut to 1/30 s, so at 360 °/s the card turns 12°.
        EXPECT_NEAR(spinState(h).angle, 360 * thirtieth, 1e-12) << "a long tick steps 1/30 s";
        const auto before = spinState(h);
        // The clock goes back 1 s, so the next tick is dated earlier than the last.
        h.host.clock().set(h.host.clock().now() - 1);
        h.host.stepFrame();
        EXPECT_EQ(spinState(h).angle, before.angle) << "a tick dated earlier steps 0";
        EXPECT_EQ(spinState(h).velocity, before.velocity);
    }
    // The test reads back the axis {1, 0, 0}, the anchor {top, 10} and the 0.5 it passes here from
    // the effect that is shown.
    EffectHost h(Effect::spin({1, 0, 0}, ui::UnitPoint::top, 10, 0.5, 0.02, Effect::SpinRate::fast()));
    h.kick();
    h.host.stepFrames(3);
    const auto spin = h.effect<Spin>();
    EXPECT_EQ(spin.axis, (Flair::Vector3{1, 0, 0}));
    const auto shown = h.effect<Flair::ShadedTransform3DEffect>();
    EXPECT_EQ(shown.animatableData.second,
              (ui::AnimatablePair<Flair::Anchor3D, double>{{ui::UnitPoint::top, 10}, 0.5}));
    // The translation's depth of 10 matches the anchor depth given above.
    EXPECT_EQ(shown.animatableData.first.translation, (Flair::Vector3{0, 0, 10}));
    EXPECT_NE(Flair::shadeBrightness(shown.animatableData.first, shown.lightSource), 0)
        << "turned, it is shaded";
}

// Once an effect is at rest, sixty more frames must not re-evaluate any element.
TEST(SimulatedEffectTest, AtRestEveryTimelineIsPaused) {
    const std::vector<std::pair<std::string, Effect>> effects = {{"shake", Effect::shake()},
                                                                 {"wiggle", Effect::wiggle()},
                                                                 {"glow", Effect::glow()},
                                                                 {"jump", Effect::jump(20)},
                                                                 {"spin", Effect::spin()}};
    for (const auto& [name, effect] : effects) {
        EffectHost h(effect);
        h.kick();
        ASSERT_TRUE(h.isRunning()) << name;
        EXPECT_GT(h.runToRest(), 0) << name;
        const ui::Element* card = h.host.find("card");
        // The card's own count is checked on its own, besides the total over every element.
        const int cardEvaluations = ui::TestHost::evaluationCount(card);
        // The predicate accepts every element, so the sum covers the whole tree.
        const auto all = h.host.findAll([](const ui::Element&) { return true; });
        int evaluations = 0;
        for (const ui::Element* e : all)
            evaluations += ui::TestHost::evaluationCount(e);
        h.host.stepFrames(60);
        int after = 0;
        for (const ui::Element* e : h.host.findAll([](const ui::Element&) { return true; }))
            after += ui::TestHost::evaluationCount(e);
        // An equal total means no element was evaluated during the sixty frames.
        EXPECT_EQ(after, evaluations) << name;
        EXPECT_EQ(ui::TestHost::evaluationCount(card), cardEvaluations) << name;
    }
}

namespace {

// A card turned about y by a quarter turn or not, shaded by the spin's light.
struct Turned {
    // The state is shared so the test can set it from outside. Each run of body stores the card's
    // current State here.
    std::shared_ptr<std::optional<ui::State<bool>>> turned;
    ui::View body(ui::ViewContext& ctx) const {
        *turned = ctx.state<bool>("turned", false);
        // When the state is true, the card is a quarter turn about y, pi/2. Otherwise it is
        // unturned.
        const Flair::Transform3DEffect turn({0, 0, 0}, turned->value().value() ? pi / 2 : 0, {0, 1, 0},
                                            {1, 1, 1}, ui::UnitPoint::center, 0, 0);
        return card().modifier(
            Flair::ShadedTransform3DEffect(turn, Flair::SpinSimulationModifier::lightSource));
    }
};

// Searches the layers depth first and returns the first brightness filter amount found. A layer's
// own filters are read before its nested content. It gives nullopt when nothing is shaded.
std::optional<double> drawnBrightness(const ui::DisplayList& list) {
    for (const auto& item : list.items()) {
        const auto* layer = std::get_if<ui::DisplayList::Layer>(&item);
        if (!layer) continue;
        for (const auto& filter : layer->style.colorFilters)
            if (filter.kind == ui::ColorFilter::Kind::brightness) return filter.amount;
        if (auto inner = drawnBrightness(*layer->content)) return inner;
    }
    return std::nullopt;
}

} // namespace

TEST(ShadedTransform3DEffectTest, TheShadeFollowsTheTransformAsItIsShown) {
    auto turned = std::make_shared<std::optional<ui::State<bool>>>();
    ui::TestHost host(ui::View(Turned{turned}).frame(200, 200), {200, 200});
    EXPECT_EQ(drawnBrightness(host.graph().displayList()), std::nullopt) << "facing the viewer: no shade";
    // The turn animates linearly over 1 s, so after 0.5 s it should be exactly halfway.
    ui::withAnimation(ui::Animation::linear(1), [&] { turned->value().set(true); });
    host.update();
    host.stepFrame(0.5);
    // The expected halfway transform is start + 0.5*(end - start), as a linear animation gives at
    // half time.
    Flair::TRS halfway = Flair::Transform3DEffect({0, 0, 0}, 0, {0, 1, 0}, {1, 1, 1}, {}, 0, 0).trs();
    const Flair::TRS end = Flair::Transform3DEffect({0, 0, 0}, pi / 2, {0, 1, 0}, {1, 1, 1}, {}, 0, 0).trs();
    halfway += ui::scaled(end - halfway, 0.5);
    const auto shade = drawnBrightness(host.graph().displayList());
    ASSERT_TRUE(shade);
    EXPECT_NEAR(*shade, Flair::shadeBrightness(halfway, Flair::SpinSimulationModifier::lightSource), 1e-9);
    // Partly turned away from the light, the card is darkened.
    EXPECT_LT(*shade, 0);
    // This brings the total to 1.1 s, past the 1 s animation, so the card ends a full quarter turn
    // round.
    host.stepFrame(0.6);
    EXPECT_NEAR(*drawnBrightness(host.graph().displayList()), -0.1, 1e-9) << "edge on, lit from the side";
}
