/*
 * Implements the rectangle queries that are not inline. They read edges through minX and the other
 * accessors, so a rectangle with a negative size behaves as its standardized form, and most of
 * them return that form. Most operations check for the null rectangle first, so its infinite
 * origin stays out of their arithmetic.
 */
#include "graphics/CGRect.h"

#include <algorithm>
#include <cmath>

namespace graphics {

// This is exact equality: an infinite rectangle moved or inset by any amount no longer counts.
bool CGRect::isInfinite() const {
    return *this == infinite();
}

CGRect CGRect::integral() const {
    if (isNull()) return null();
    const CGFloat x = std::floor(minX());
    const CGFloat y = std::floor(minY());
    // For {0.5, 1.2, 2, 0.5}: x is 0 and y is 1, the width is ceil(2.5) - 0 = 3, and the height is
    // ceil(1.7) - 1 = 1.
    return {{x, y}, {std::ceil(maxX()) - x, std::ceil(maxY()) - y}};
}

CGRect CGRect::intersection(const CGRect& other) const {
    if (isNull() || other.isNull()) return null();
    const CGFloat x1 = std::max(minX(), other.minX());
    const CGFloat x2 = std::min(maxX(), other.maxX());
    const CGFloat y1 = std::max(minY(), other.minY());
    const CGFloat y2 = std::min(maxY(), other.maxY());
    // Touching rectangles give x1 == x2 and a zero width, not null: {0, 0, 10, 10} and {10, 0, 5,
    // 5} meet in {10, 0, 0, 5}.
    if (!(x1 <= x2 && y1 <= y2)) return null();
    return {{x1, y1}, {x2 - x1, y2 - y1}};
}

CGRect CGRect::unionWith(const CGRect& other) const {
    if (isNull()) return other.standardized();
    if (other.isNull()) return standardized();
    const CGFloat x1 = std::min(minX(), other.minX());
    const CGFloat x2 = std::max(maxX(), other.maxX());
    const CGFloat y1 = std::min(minY(), other.minY());
    const CGFloat y2 = std::max(maxY(), other.maxY());
    return {{x1, y1}, {x2 - x1, y2 - y1}};
}

bool CGRect::intersects(const CGRect& other) const {
    // Touching rectangles meet without area, so they do not intersect.
    return !intersection(other).isEmpty();
}

bool CGRect::contains(CGPoint point) const {
    if (isNull()) return false;
    // The test is half-open: (10, 5) is outside {0, 0, 10, 10}, while (0, 5) is inside.
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool CGRect::contains(const CGRect& other) const {
    if (isNull() || other.isNull()) return false;
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

CGRectDivision CGRect::divided(CGFloat atDistance, CGRectEdge from) const {
    if (isNull()) return {null(), null()};
    const CGRect rect = standardized();
    const bool alongX = from == CGRectEdge::minXEdge || from == CGRectEdge::maxXEdge;
    const CGFloat extent = alongX ? rect.size.width : rect.size.height;
    // The distance is clamped to [0, extent]: a distance of 15 across a width of 10 gives a slice
    // 10 wide and an empty remainder at the far edge.
    CGFloat distance = atDistance > 0 ? atDistance : 0; // NaN cuts nothing
    if (distance > extent) distance = extent;
    const CGFloat rest = extent - distance;

    CGRect slice = rect;
    CGRect remainder = rect;
    if (from == CGRectEdge::minXEdge) {
        slice.size.width = distance;
        remainder.origin.x += distance;
        remainder.size.width = rest;
    } else if (from == CGRectEdge::maxXEdge) {
        // Cut from the maximum edge, the slice is the far end: a width of 10 and a distance of 3
        // give a slice starting 7 in, and a remainder 7 wide at the original origin.
        slice.origin.x += rest;
        slice.size.width = distance;
        remainder.size.width = rest;
    } else if (from == CGRectEdge::minYEdge) {
        slice.size.height = distance;
        remainder.origin.y += distance;
        remainder.size.height = rest;
    } else {
        slice.origin.y += rest;
        slice.size.height = distance;
        remainder.size.height = rest;
    }
    return {slice, remainder};
}

QRectF CGRect::toQRectF() const {
    if (isNull()) return {};
    return {origin.x, origin.y, size.width, size.height};
}

CGRect CGRect::fromQRectF(const QRectF& rect) {
    // Qt's sizes are kept as they are, so a negative one stays negative. A QRectF with no size
    // becomes an empty rectangle, never the null one.
    return {{rect.x(), rect.y()}, {rect.width(), rect.height()}};
}

} // namespace graphics
