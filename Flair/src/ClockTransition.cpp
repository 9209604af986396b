/*
 * Masks a view with a wedge that sweeps round a point as the clock transition runs. sweep places
 * the wedge's centre from the unit point, mirroring x in right-to-left layouts, chooses start and
 * end angles from the corners by where that centre lies against the rectangle, and picks a radius
 * that passes every corner. path turns the sweep into an arc from the centre. body trims that
 * shape by progress, fills it and blurs its edge. The transition functions pair a Clock at
 * progress 0 with one at progress 1.
 */
#include "Flair/ClockTransition.h"

#include "TransitionSupport.h"

#include "ui/Color.h"
#include "ui/EnvironmentKeys.h"
#include "ui/ShapeView.h"
#include "ui/TrimmedShape.h"

#include <cmath>
#include <numbers>

namespace Flair {

Clock::Circle::Sweep Clock::Circle::sweep(const graphics::CGRect& r) const {
    // In right-to-left layouts x is measured from the right edge, so a unit x of 0.25 lands a
    // quarter of the width in from the right.
    const double x = layoutDirection == ui::LayoutDirection::rightToLeft ? r.maxX() - r.width() * unitPoint.x
                                                                         : r.minX() + r.width() * unitPoint.x;
    const double y = r.minY() + r.height() * unitPoint.y;
    // Angles from the centre to each corner, measured with y pointing down, so they grow clockwise
    // on screen.
    const auto towards = [&](double cornerX, double cornerY) { return std::atan2(cornerY - y, cornerX - x); };
    const double topLeft = towards(r.minX(), r.minY()), topRight = towards(r.maxX(), r.minY());
    const double bottomLeft = towards(r.minX(), r.maxY()), bottomRight = towards(r.maxX(), r.maxY());

    double start = 0, end = 0;
    // On or past the left edge the wedge spans only the corners seen from the centre: a centre at
    // the top-left corner sweeps from the top-right corner (angle 0) to the bottom-left one (π/2).
    if (x <= r.minX()) {
        if (y <= r.minY())
            start = topRight, end = bottomLeft;
        else if (y < r.maxY())
            start = topLeft, end = bottomLeft;
        else
            start = topLeft, end = bottomRight;
    } else if (x >= r.maxX()) {
        // The top test compares with 0 rather than the rectangle's top, as it always has.
        if (y <= 0)
            start = bottomRight, end = topLeft;
        else if (y < r.maxY())
            start = bottomRight, end = topRight;
        else
            start = bottomLeft, end = topRight;
    } else {
        // Between the sides, a centre above the top spans the two top corners and one below spans
        // the two bottom corners; inside, the wedge is a full turn starting straight up (−π/2 with
        // y down).
        if (y <= r.minY())
            start = topRight, end = topLeft;
        else if (y >= r.maxY())
            start = bottomLeft, end = bottomRight;
        else
            start = -std::numbers::pi / 2, end = 3 * std::numbers::pi / 2;
    }
    // Half the diagonal plus the centre's distance from the middle reaches every corner: for a
    // 100×100 square with the centre at its top-left, 70.7 + 70.7 ≈ 141.4, exactly the far corner.
    const double radius = std::hypot(r.width(), r.height()) / 2 + std::hypot(x - r.midX(), y - r.midY());
    return {{x, y}, start, end, radius};
}

ui::Path Clock::Circle::path(const graphics::CGRect& frame) const {
    // Swept in the view's own coordinates, then moved to where the view is drawn.
    const Sweep s = sweep({{0, 0}, frame.standardized().size});
    ui::Path path;
    path.move(s.center);
    path.addArc(s.center, s.radius, ui::Angle::radians(s.startAngle), ui::Angle::radians(s.endAngle), false);
    return path.offsetBy(frame.minX(), frame.minY());
}

ui::View Clock::body(ui::ViewContext& ctx, ui::View content) const {
    const double p = animatableData.first;
    const double b = animatableData.second;
    // e is 1 at progress 1, so blur and padding vanish; at progress 0.8 it is 2^−3 = 0.125,
    // leaving 87.5% of the blur.
    const double e = std::exp2(15 * (p - 1));
    const double sweptTo = 1.05 * p;
    // The trim is full from progress 1/1.05 ≈ 0.952. A negative or NaN sweep fails the > 0 test
    // and gives 0.
    const double trimEnd = !(sweptTo > 0) ? 0 : std::min(sweptTo, 1.0);
    const Circle wedge(origin, ctx.environment<ui::LayoutDirectionKey>());
    // The negative padding widens the wedge's frame by the current blur radius, and both shrink to
    // nothing as e reaches 1.
    return content.mask(
        wedge.trim(0, trimEnd).fill(ui::Color::black).padding(-b * (1 - e)).blur((1 - e) * b, false));
}

namespace AnyTransition::Ostravelle {

ui::AnyTransition clock() {
    // A blur of 0 gives the hard edge.
    return clock(ui::UnitPoint::center, 0);
}

ui::AnyTransition clock(ui::UnitPoint origin, double blurRadius) {
    // Not-a-number stays so through every step of the mask, which then hides the view at rest.
    if (!std::isfinite(blurRadius)) blurRadius = 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) origin = ui::UnitPoint::center;
    // Both ends keep the same blur radius, so only the progress animates, from 0 to 1.
    return ui::AnyTransition::modifier(Clock{origin, {0, blurRadius}}, Clock{origin, {1, blurRadius}});
}

} // namespace AnyTransition::Ostravelle

} // namespace Flair
