#pragma once

#include "graphics/CGFloat.h"
#include "graphics/CGPoint.h"
#include "graphics/CGSize.h"

#include <QRectF>

#include <cmath>
#include <limits>

namespace graphics {

struct CGAffineTransform;
struct ProjectionTransform;
struct CGRectDivision;

enum class CGRectEdge { minXEdge, minYEdge, maxXEdge, maxYEdge };

// A rectangle whose size may be negative; every query below works on the standardized form.
// The null rectangle (origin at +infinity) is the "no rectangle" answer of intersection and
// inset, distinct from an empty rectangle that still has a position.
struct CGRect {
    CGPoint origin;
    CGSize size;

    static const CGRect zero;

    static constexpr CGRect null() {
        constexpr CGFloat inf = std::numeric_limits<CGFloat>::infinity();
        return {{inf, inf}, {0, 0}};
    }
    // Large enough to hold any point of interest, yet its edges and middle stay finite.
    static constexpr CGRect infinite() {
        constexpr CGFloat max = std::numeric_limits<CGFloat>::max();
        return {{-max / 2, -max / 2}, {max, max}};
    }

    bool isNull() const;
    // Null, or without area.
    bool isEmpty() const;
    bool isInfinite() const;

    // The same rectangle with a non-negative width and height.
    CGRect standardized() const;

    CGFloat minX() const;
    CGFloat midX() const;
    CGFloat maxX() const;
    CGFloat minY() const;
    CGFloat midY() const;
    CGFloat maxY() const;
    CGFloat width() const;
    CGFloat height() const;

    // Positive insets shrink; the null rectangle when nothing would be left.
    CGRect insetBy(CGFloat dx, CGFloat dy) const;
    CGRect offsetBy(CGFloat dx, CGFloat dy) const;
    // The smallest rectangle with whole-number edges that holds this one.
    CGRect integral() const;
    // Null when the rectangles are apart; touching ones meet in a rectangle without area.
    CGRect intersection(const CGRect& other) const;
    // The null rectangle adds nothing.
    CGRect unionWith(const CGRect& other) const;
    // Whether the rectangles share some area.
    bool intersects(const CGRect& other) const;
    // The minimum edges belong to the rectangle, the maximum edges to its neighbours.
    bool contains(CGPoint point) const;
    // Edges may coincide. Nothing contains the null rectangle, and it contains nothing.
    bool contains(const CGRect& other) const;
    // A slice of at most the whole extent cut from `edge`, and what is left.
    CGRectDivision divided(CGFloat atDistance, CGRectEdge from) const;

    // The bounding box of the transformed corners.
    CGRect applying(const CGAffineTransform& transform) const;
    // The bounding box of what is in front of the horizon, which may be very large when the
    // rectangle reaches close to it; null when none of it is in front.
    CGRect applying(const ProjectionTransform& transform) const;

    // Qt has no null rectangle: it becomes the empty one at the origin, which draws nothing too.
    QRectF toQRectF() const;
    static CGRect fromQRectF(const QRectF& rect);

    constexpr bool operator==(const CGRect&) const = default;
};

inline constexpr CGRect CGRect::zero{};

// The small queries are inline: layout asks them millions of times.
inline bool CGRect::isNull() const {
    constexpr CGFloat inf = std::numeric_limits<CGFloat>::infinity();
    return origin.x == inf || origin.y == inf;
}

inline bool CGRect::isEmpty() const {
    return isNull() || size.width == 0 || size.height == 0;
}

inline CGRect CGRect::standardized() const {
    CGRect result = *this;
    if (result.size.width < 0) {
        result.origin.x += result.size.width;
        result.size.width = -result.size.width;
    }
    if (result.size.height < 0) {
        result.origin.y += result.size.height;
        result.size.height = -result.size.height;
    }
    return result;
}

inline CGFloat CGRect::minX() const {
    return size.width < 0 ? origin.x + size.width : origin.x;
}

inline CGFloat CGRect::midX() const {
    return minX() + width() / 2;
}

inline CGFloat CGRect::maxX() const {
    return minX() + width();
}

inline CGFloat CGRect::minY() const {
    return size.height < 0 ? origin.y + size.height : origin.y;
}

inline CGFloat CGRect::midY() const {
    return minY() + height() / 2;
}

inline CGFloat CGRect::maxY() const {
    return minY() + height();
}

inline CGFloat CGRect::width() const {
    return std::abs(size.width);
}

inline CGFloat CGRect::height() const {
    return std::abs(size.height);
}

inline CGRect CGRect::insetBy(CGFloat dx, CGFloat dy) const {
    if (isNull()) return null();
    CGRect result = standardized();
    result.origin.x += dx;
    result.origin.y += dy;
    result.size.width -= 2 * dx;
    result.size.height -= 2 * dy;
    // Written so that a NaN inset also ends in the null rectangle.
    if (!(result.size.width >= 0 && result.size.height >= 0)) return null();
    return result;
}

inline CGRect CGRect::offsetBy(CGFloat dx, CGFloat dy) const {
    if (isNull()) return null();
    CGRect result = standardized();
    result.origin.x += dx;
    result.origin.y += dy;
    return result;
}

struct CGRectDivision {
    CGRect slice;
    CGRect remainder;

    constexpr bool operator==(const CGRectDivision&) const = default;
};

} // namespace graphics
