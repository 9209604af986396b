// The simulations of the shake, wiggle, glow pulse, jump and spin, stepped without a view.
#include "Flair/AnyChangeEffect.h"
#include "Flair/FrameInterval.h"
#include "Flair/GlowPulse.h"
#include "Flair/JumpSimulation.h"
#include "Flair/JumpSimulationModifier.h"
#include "Flair/PeakTime.h"
#include "Flair/ShakeSimulation.h"
#include "Flair/SpinSimulation.h"
#include "Flair/Spring.h"
#include "foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double pi = std::numbers::pi;
using SpinRate = Flair::AnyChangeEffect::SpinRate;

// Builds a default simulation with only its counter set.
Flair::ShakeSimulation shakeAt(double count) {
    Flair::ShakeSimulation s;
    s.count = count;
    return s;
}

} // namespace

TEST(FrameIntervalTest, LimitsTheStepToAThirtiethOfASecondAndNeverBackwards) {
    const foundation::Date start(1000);
    // 1/64 s is under the cap and passes unchanged. 0.5 s is cut to 1/30 s. An earlier date or a
    // NaN date steps 0.
    EXPECT_EQ(Flair::frameInterval(start + 1.0 / 64, start), 1.0 / 64);
    EXPECT_EQ(Flair::frameInterval(start + 0.5, start), 1.0 / 30);
    EXPECT_EQ(Flair::frameInterval(start - 1, start), 0);
    EXPECT_EQ(Flair::frameInterval(foundation::Date(notANumber), start), 0);
}

TEST(ShakeSimulationTest, AKickRaisesTheCounterAndARunningOneKeepsItsPhase) {
    const struct {
        double before, extra, after;
    } cases[] = {{0, 0, 2}, {1.5, 0, 2.5}, {2.0, 0, 2.0}, {1.0, 0, 3.0}, {0, 4, 6}, {1.5, 4, 6.5}};
    for (const auto& c : cases) {
        auto s = shakeAt(c.before);
        s.impulse(c.extra);
        EXPECT_EQ(s.count, c.after) << c.before << " + " << c.extra;
    }
}

TEST(ShakeSimulationTest, ZeroAndBrokenStepsLeaveItAbleToShake) {
    auto s = shakeAt(0);
    s.impulse();
    for (int i = 0; i < 5; ++i)
        s.step(1.0 / 60, 0.8);
    const auto before = s;
    ASSERT_NE(before.displacement, 0);
    s.step(0, 0.8);
    EXPECT_EQ(s, before) << "a frame that took no time changes nothing";

    // A NaN velocity in the follower must not spread into later steps.
    s.integrator.velocity = notANumber;
    s.step(1.0 / 60, 0.8);
    EXPECT_TRUE(std::isfinite(s.integrator.value) && std::isfinite(s.integrator.velocity));
    EXPECT_EQ(s.displacement, 0) << "a follower out of the finite range starts again from rest";
    for (int i = 0; i < 5; ++i)
        s.step(1.0 / 60, 0.8);
    // After the reset, five more steps must move the card again.
    EXPECT_GT(std::abs(s.displacement), 1);

    // A phase length that is negative, zero or NaN empties the counter on the first step.
    for (double phaseLength : {-1.0, 0.0, notANumber}) {
        auto odd = shakeAt(0);
        odd.impulse();
        odd.step(1.0 / 60, phaseLength);
        EXPECT_EQ(odd.count, 0) << "phase length " << phaseLength << " ends the motion at once";
    }
}

TEST(ShakeSimulationTest, ItSnapsToRestOnlyWhenTheMotionIsTooSmallToSee) {
    auto swinging = shakeAt(0);
    swinging.integrator.value = 5e-4;
    // The position is tiny but the velocity is large, so it must not snap to rest.
    swinging.integrator.velocity = 2; // through 0, about to swing out again
    swinging.step(1.0 / 600, 0.8);
    EXPECT_FALSE(swinging.isResting());

    auto settling = shakeAt(0);
    settling.integrator.value = 5e-4;
    // Both the position and the velocity are tiny, so it snaps to rest and the follower goes back
    // to its default.
    settling.integrator.velocity = 5e-3;
    settling.step(1.0 / 600, 0.8);
    EXPECT_TRUE(settling.isResting());
    EXPECT_EQ(settling.integrator, Flair::ShakeSimulation{}.integrator);
}

TEST(GlowPulseTest, KicksSetTheSpeedAndTheRestTestIsSigned) {
    // A speed of 2 becomes 3.5. Speeds of 0, 0.05 and 4, and a negative speed, all become 5.
    const struct { double before, after; } kicks[] = {{0, 5}, {2, 3.5}, {4, 5}, {0.05, 5}, {-3, 5}};
    for (const auto& k : kicks) {
        Flair::GlowPulse p{0.5, k.before};
        p.impulse();
        EXPECT_EQ(p.velocity, k.after) << "kicked at " << k.before;
    }

    // Near 0 and falling fast, a zero-length step snaps the pulse to its default. Near 0 but
    // rising, it leaves the pulse as it is.
    Flair::GlowPulse falling{0.005, -2};
    falling.step(0);
    EXPECT_EQ(falling, Flair::GlowPulse{}) << "near 0 and falling fast: at rest";
    Flair::GlowPulse rising{0.005, 0.5};
    rising.step(0);
    EXPECT_EQ(rising, (Flair::GlowPulse{0.005, 0.5}));
    // The rest test looks at the sign: +0.02 counts as resting, while -0.03 does not.
    EXPECT_TRUE((Flair::GlowPulse{0, 0.02}).isResting());
    EXPECT_FALSE((Flair::GlowPulse{0, -0.03}).isResting());
}

TEST(JumpSimulationTest, LaunchesRelaunchesLowAndBuffersHighUpWhileRising) {
    const double v0 = Flair::JumpSimulationModifier(1, 20).initialVelocity;
    EXPECT_NEAR(v0, 309.06, 0.005);
    // This is the 309.06 above, written as 20 pt over a fixed time.
    EXPECT_DOUBLE_EQ(v0, 20 / 0.06471186350219783);

    // From each of these states the velocity is replaced by -v0, whatever it was before.
    for (auto [x, v] : {std::pair{-9.9, -80.0}, {-9.9, 80.0}, {3.0, 40.0}}) {
        Flair::JumpSimulation j{x, v, false};
        j.launch(v0);
        EXPECT_EQ(j.velocity, -v0) << "at " << x << ": a full relaunch, not added";
        EXPECT_FALSE(j.jumpBuffered);
    }
    // Still rising at -10, the jump is buffered instead and its velocity kept. Falling at -15, the
    // call changes nothing.
    Flair::JumpSimulation rising{-10, -50, false};
    rising.launch(v0);
    EXPECT_EQ(rising, (Flair::JumpSimulation{-10, -50, true}));
    Flair::JumpSimulation falling{-15, 50, false};
    falling.launch(v0);
    EXPECT_EQ(falling, (Flair::JumpSimulation{-15, 50, false}));

    // Kept as it stands: a negative height squashes at twice the speed.
    Flair::JumpSimulation squashing;
    // A launch velocity of -v0 gives +2*v0.
    squashing.launch(-v0);
    EXPECT_EQ(squashing.velocity, 2 * v0);
}

TEST(JumpSimulationTest, ABufferedJumpLaunchesAtTheLandingUnlessTheLandingRests) {
    const double v0 = Flair::JumpSimulationModifier(1, 20).initialVelocity;
    const double dt = 1.0 / 60;
    // A buffered jump falling just above the line crosses it in one step and relaunches from
    // there.
    Flair::JumpSimulation landing{-0.5, 60, true};
    landing.step(dt, v0, 20);
    EXPECT_GE(landing.displacement, 0);
    EXPECT_LT(landing.velocity, -200) << "relaunched from the landing";
    EXPECT_FALSE(landing.jumpBuffered);

    // Falling so as to end 0.02 above the line: the rest test drops the relaunch just made.
    const double damping =
        4 * pi * Flair::jumpSpring.zeta / (2 * pi / std::sqrt(Flair::jumpSpring.stiffness));
    const double x = -0.5, wanted = 0.02;
    // v is solved so that one step ends at 0.02. The step updates velocity by -k*x - c*v first,
    // then moves the position by the new velocity.
    const double v = ((wanted - x) / dt - Flair::jumpSpring.stiffness * -x * dt) / (1 - damping * dt);
    Flair::JumpSimulation close{x, v, true};
    close.step(dt, v0, 20);
    EXPECT_EQ(close, Flair::JumpSimulation{});
}

TEST(JumpSimulationTest, HighJumpsSlowNearThePeakAndBrokenNumbersRest) {
    const double dt = 1.0 / 60;
    for (double height : {20.0, 32.0}) {
        Flair::JumpSimulation j{-height, -10, false};
        j.step(dt, 0, height);
        // This is the spring step with no slowing, for comparison.
        const auto plain = Flair::springStep({-height, -10}, 0, Flair::jumpSpring, dt);
        EXPECT_EQ(j.displacement, plain.position) << height << " pt never slows";
    }
    Flair::JumpSimulation peak{-40, -10, false};
    peak.step(dt, 0, 40);
    // At a 40 pt peak, the step's time is cut to about a fifth. The factor is written exactly as
    // the code computes it.
    const auto fifth = Flair::springStep({-40, -10}, 0, Flair::jumpSpring, 0.19999999999999996 * dt);
    EXPECT_EQ(peak.displacement, fifth.position) << "at its peak a 40 pt jump runs at a fifth";

    // An infinite, NaN or overlarge height gives no launch velocity.
    for (double height : {infinity, notANumber, 1e308})
        EXPECT_EQ(Flair::JumpSimulationModifier(1, height).initialVelocity, 0) << height;
    Flair::JumpSimulation huge{-1e308, -1e308, true};
    huge.step(dt, 0, 1e306);
    // Values this large end in the default, resting state.
    EXPECT_EQ(huge, Flair::JumpSimulation{});
}

TEST(SpinSimulationTest, KicksStartOrAddAndNeverPassTheMaximum) {
    const struct {
        double before, after;
    } kicks[] = {{0, 360}, {700, 720}, {5, 360}, {300, 660}, {-400, 360}};
    for (const auto& k : kicks) {
        Flair::SpinSimulation s{0, 0, k.before};
        s.impulse(SpinRate::default_());
        EXPECT_EQ(s.velocity, k.after) << "kicked at " << k.before << " °/s";
    }
    Flair::SpinSimulation fast;
    fast.impulse(SpinRate::fast());
    EXPECT_EQ(fast.velocity, 900);
}

TEST(SpinSimulationTest, TurnsFreelyAbove240AndRestsOnAWholeTurn) {
    // The fields are angle, target angle and velocity, in that order.
    Flair::SpinSimulation atBoundary{10, 0, 240};
    atBoundary.step(1.0 / 60, 0);
    EXPECT_EQ(atBoundary.targetAngle, 0) << "exactly 240 °/s: the spring holds the target";
    EXPECT_LT(atBoundary.velocity, 235);
    Flair::SpinSimulation above{10, 0, std::nextafter(240.0, 300.0)};
    above.step(1.0 / 60, 0);
    // Just above 240 °/s, the target becomes the next whole turn after 10°, which is 360.
    EXPECT_EQ(above.targetAngle, 360) << "faster: free, aiming at the next whole turn";

    Flair::SpinSimulation stopped{0, 0, 900};
    stopped.step(1.0 / 60, 0.99);
    // The cases below fit a factor per tick of 0.99 minus the additional speed, with negative or
    // NaN counted as 0. So 0.99 gives 0, and 0.49 turns 720 into 360.
    EXPECT_EQ(stopped.velocity, 0) << "additional speed 0.99 stops it on the first free tick";

    const auto restingAngle = [](double hz, double additionalSpeed) {
        Flair::SpinSimulation s;
        s.impulse(SpinRate::default_());
        // The tick cap keeps a spin that never rests from hanging the test.
        for (int tick = 0; tick < 10000 && !s.isResting(); ++tick)
            s.step(1 / hz, additionalSpeed);
        EXPECT_TRUE(s.isResting());
        return s.angle;
    };
    EXPECT_EQ(restingAngle(60, 0), 360);
    for (double hz : {30.0, 120.0}) {
        const double angle = restingAngle(hz, 0);
        EXPECT_EQ(std::fmod(angle, 360), 0) << hz << " Hz rests on " << angle;
    }
    for (double additionalSpeed : {-0.5, 2.5, notANumber}) {
        const double angle = restingAngle(60, additionalSpeed);
        EXPECT_EQ(std::fmod(angle, 360), 0) << additionalSpeed << " rests on " << angle;
    }

    Flair::SpinSimulation broken{700, 0, infinity};
    broken.step(1.0 / 60, 0);
    // An infinite speed ends at rest on the whole turn after 700°, which is 720, with both angle
    // and target set.
    EXPECT_EQ(broken, (Flair::SpinSimulation{720, 720, 0})) << "out of range: at rest on its whole turn";
}

TEST(SpinSimulationTest, AFreeSpinSlowsOncePerTickWhateverTheTickLasts) {
    const auto after = [](double dt, double additionalSpeed) {
        Flair::SpinSimulation s{10, 0, 720};
        s.step(dt, additionalSpeed);
        return s;
    };
    // 720 * 0.99 = 712.8. The angle moves by the speed before slowing: 10 + 720/30 = 34.
    EXPECT_EQ(after(1.0 / 30, 0).velocity, 720 * 0.99);
    EXPECT_DOUBLE_EQ(after(1.0 / 30, 0).velocity, 712.8);
    EXPECT_DOUBLE_EQ(after(1.0 / 30, 0).angle, 34);
    // The spin slows by the same factor at 1/120 s as at 1/30 s.
    EXPECT_EQ(after(1.0 / 120, 0).velocity, after(1.0 / 30, 0).velocity);
    EXPECT_DOUBLE_EQ(after(1.0 / 30, 0.49).velocity, 360);
    EXPECT_EQ(after(1.0 / 30, -0.5).velocity, 720 * 0.99) << "a negative additional speed never speeds it up";
    EXPECT_EQ(after(1.0 / 30, notANumber).velocity, 720 * 0.99);
    // No time, no tick: nothing turns and nothing slows.
    const Flair::SpinSimulation still = after(0, 0.5);
    EXPECT_EQ(still.angle, 10);
    EXPECT_EQ(still.velocity, 720);
}
