/*
 * Implements the spin change effect. SpinSimulation kicks and steps an angle in degrees. The
 * modifier keeps one simulation in view state and rotates its content by that angle through a
 * shaded 3D transform. It hands simulationTimeline a step closure and an impulse closure, together
 * with whether the spin is resting and the impulse count.
 */
#include "Flair/AnyChangeEffect.h"
#include "Flair/SpinSimulation.h"
#include "Flair/SpinSimulationModifier.h"

#include "SimulationTimeline.h"

#include <algorithm>
#include <cmath>

namespace Flair {

namespace {

// Faster than this a spin turns freely.
constexpr double freeSpeed = 240;

// The share of its speed a free spin keeps per tick; never more than 0.99, so a negative
// additional speed cannot speed it up.
double retention(double additionalSpeed) {
    const double kept = 0.99 - additionalSpeed;
    // A NaN additional speed keeps 0.99, as if none were given.
    if (std::isnan(kept)) return 0.99;
    // For example, 0.05 keeps 0.94, 1.5 gives 0 and stops the free turn in one tick, and −0.3 is
    // held at 0.99.
    return std::max(0.0, std::min(kept, 0.99));
}

} // namespace

bool SpinSimulation::isResting() const {
    // Exact equality is needed; the snap in step sets the angle to the target exactly.
    return targetAngle == angle && std::abs(velocity) <= 0.2;
}

void SpinSimulation::impulse(const detail::SpinRate& rate) {
    // Only a forward speed above 10 °/s gains; a slower or backward spin is replaced by the
    // initial rate.
    double v =
        velocity > 10 ? velocity + rate.additional() * degreesPerRadian : rate.initial() * degreesPerRadian;
    const double maximum = rate.maximum() * degreesPerRadian;
    // Only the upper bound is applied, so the initial rate is not raised to any minimum.
    if (maximum < v) v = maximum;
    velocity = v;
}

void SpinSimulation::step(double dt, double additionalSpeed) {
    if (std::abs(velocity) > freeSpeed) {
        // The next whole turn at or above the angle: 370° aims at 720°, 360° stays at 360°, and
        // −10° aims at 0°.
        targetAngle = std::ceil(angle / 360) * 360;
        angle += velocity * dt;
        // Once per tick whatever its length; a tick of no time is no tick.
        if (dt > 0) velocity *= retention(additionalSpeed);
    } else {
        const SpringState next = springStep({angle, velocity}, targetAngle, spinSpring, dt);
        angle = next.position;
        velocity = next.velocity;
    }
    // A non-finite result rests on the target, or on 0 if the target itself is not finite.
    if (!std::isfinite(angle) || !std::isfinite(velocity) || !std::isfinite(targetAngle)) {
        angle = targetAngle = std::isfinite(targetAngle) ? targetAngle : 0;
        velocity = 0;
        return;
    }
    if (std::abs(angle - targetAngle) < 0.04 && velocity < 0.04) {
        angle = targetAngle;
        velocity = 0;
    }
}

// The angle, in degrees, becomes radians for the transform, which rotates about the axis at the
// anchor raised to anchorZ.
ShadedTransform3DEffect SpinSimulationModifier::effect(double angle) const {
    return ShadedTransform3DEffect(Transform3DEffect({0, 0, anchorZ}, angle * radiansPerDegree, axis,
                                                     {1, 1, 1}, anchor, anchorZ, perspective),
                                   lightSource);
}

ui::View SpinSimulationModifier::body(ui::ViewContext& ctx, ui::View content) const {
    // Held under "spin" so the simulation lasts across evaluations of the body.
    const auto spin = ctx.state<SpinSimulation>("spin", SpinSimulation{});
    return detail::simulationTimeline(
        content.modifier(effect(spin->angle)), !spin->isResting(), impulseCount,
        [spin, additionalSpeed = additionalSpeed](double dt) {
            spin.modify([&](SpinSimulation& s) { s.step(dt, additionalSpeed); });
        },
        [spin, rate = rate] { spin.modify([&](SpinSimulation& s) { s.impulse(rate); }); });
}

AnyChangeEffect AnyChangeEffect::spin() {
    // By default the spin turns about the vertical axis through the centre, with a perspective of
    // 1/6.
    return spin({0, 1, 0}, ui::UnitPoint::center, 0, 1.0 / 6, 0, SpinRate::default_());
}

AnyChangeEffect AnyChangeEffect::spin(Vector3 axis, ui::UnitPoint anchor, double anchorZ, double perspective,
                                      double additionalSpeed, SpinRate rate) {
    return AnyChangeEffect([=](std::int64_t count) {
        return SpinSimulationModifier{count, axis, anchor, anchorZ, perspective, additionalSpeed, rate};
    });
}

} // namespace Flair
