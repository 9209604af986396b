/*
 * Redraws, on a see-through widget over a live hosted widget, the views painted after that widget
 * in the window's display list. copyDrawnAfter finds the widget's painted form in the list,
 * descending through layers, and copies each later item whose bounds reach the cover's area,
 * wrapping them again in the layers that enclosed the form. place sets the cover's geometry and
 * covered region, and paintEvent renders the copied items clipped to that region. outlineOf and
 * pixelsTouched turn an item into the pixel region it covers.
 */
#include "HostedCover.h"

#include "painting/PaintedBounds.h"

#include "ui/Element.h"
#include "ui/Graph.h"
#include "ui/HostedWidgets.h"
#include "ui/Renderer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include <vector>

namespace ui::detail {

QPainterPath outlineOf(const DisplayList::Item& item) {
    QPainterPath outline;
    if (const auto* fill = std::get_if<DisplayList::Fill>(&item)) {
        const QBrush& brush = fill->brush;
        // No brush, or a fully transparent solid colour, leaves the outline empty; gradients and
        // textures keep the whole path.
        const bool clear =
            brush.style() == Qt::NoBrush || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 0);
        if (!clear) outline = fill->path;
    } else if (const auto* stroke = std::get_if<DisplayList::Stroke>(&item)) {
        if (stroke->pen.style() == Qt::NoPen) return outline;
        // A stroker built from the pen takes its width, caps, joins and miter limit.
        QPainterPathStroker stroker(stroke->pen);
        if (stroke->pen.widthF() <= 0) stroker.setWidth(1); // a cosmetic pen draws one pixel wide
        outline = stroker.createStroke(stroke->path);
    } else {
        // Images, custom draws and layers count as their whole bounding rectangle.
        outline.addRect(itemBounds(item));
    }
    return outline;
}

QRegion pixelsTouched(const QPainterPath& outline, const QRect& geometry) {
    // An empty geometry gives an empty region without allocating an image.
    if (geometry.isEmpty()) return {};
    // Cleared to zero, so any pixel the antialiased fill gives nonzero coverage counts as touched,
    // edge pixels included.
    QImage coverage(geometry.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shifts the outline so the geometry's top-left corner lands on pixel 0,0, which makes the
        // region relative.
        painter.translate(-geometry.topLeft());
        painter.fillPath(outline, Qt::black);
    }
    // Runs of touched pixels, row by row: already in the order a region keeps its rectangles.
    std::vector<QRect> runs;
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width();) {
            if (!line[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < coverage.width() && line[x])
                ++x;
            // Each run is one pixel high: touched pixels 3, 4 and 5 on row 2 give QRect(3, 2, 3,
            // 1).
            runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

namespace {

// True only for a Draw item whose paint is a HostedWidgetPaint naming this very widget; an expired
// weak pointer matches nothing.
bool isFormOf(const DisplayList::Item& item, const HostedWidget& hosted) {
    const auto* draw = std::get_if<DisplayList::Draw>(&item);
    const auto* paint = draw ? draw->paint.target<HostedWidgetPaint>() : nullptr;
    return paint && paint->hosted.lock().get() == &hosted;
}

void copyItem(const DisplayList::Item& item, DisplayList& out) {
    if (const auto* fill = std::get_if<DisplayList::Fill>(&item)) {
        out.fill(fill->path, fill->brush);
    } else if (const auto* stroke = std::get_if<DisplayList::Stroke>(&item)) {
        out.stroke(stroke->path, stroke->pen);
    } else if (const auto* image = std::get_if<DisplayList::Image>(&item)) {
        out.drawImage(image->target, image->image);
    } else if (const auto* draw = std::get_if<DisplayList::Draw>(&item)) {
        out.draw(draw->bounds, draw->paint);
    } else if (const auto* layer = std::get_if<DisplayList::Layer>(&item)) {
        // A layer with no content is copied as a layer holding an empty list.
        DisplayList content = layer->content ? *layer->content : DisplayList();
        out.layer(layer->style).append(std::move(content));
    }
}

} // namespace

// Items before the form are skipped, and items after it are kept when their bounds, mapped by
// transform, meet area. Once a nested layer holds the form, the rest of the outer list is copied
// as well, so everything painted later at any depth is caught.
bool copyDrawnAfter(const DisplayList& list, const HostedWidget& hosted, const QTransform& transform,
                    const QRectF& area, DisplayList& out) {
    bool found = false;
    for (const auto& item : list.items()) {
        if (found) {
            if (transform.mapRect(itemBounds(item)).intersects(area)) copyItem(item, out);
            continue;
        }
        if (isFormOf(item, hosted)) {
            found = true;
            continue;
        }
        // A live widget lies under plain layers only (a move, a clip): kept around what follows.
        const auto* layer = std::get_if<DisplayList::Layer>(&item);
        if (!layer || !layer->content) continue;
        DisplayList inner;
        // The layer's transform is applied before the outer one, so inner bounds land in the same
        // coordinates as area.
        if (!copyDrawnAfter(*layer->content, hosted, layer->style.transform * transform, area, inner))
            continue;
        found = true;
        // An empty inner copy adds no layer but still marks the form as found.
        if (!inner.isEmpty()) out.layer(layer->style).append(std::move(inner));
    }
    return found;
}

HostedCover::HostedCover(const HostedWidget& hosted, QWidget* container)
    : QWidget(container)
    , hosted_(hosted) {
    // It only shows; clicks and keys go to the widget under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no system background, the widget underneath shows wherever the cover paints nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void HostedCover::place(const QRect& geometry, const QRegion& covered) {
    if (this->geometry() != geometry) setGeometry(geometry);
    if (covered_ != covered) {
        covered_ = covered;
        update();
    }
    // Shown and raised on every call, so it stays above the widget even after the widget has been
    // raised.
    show();
    raise();
}

void HostedCover::paintEvent(QPaintEvent*) {
    Element* element = hosted_.element();
    // A widget with no element has nothing to cover.
    if (!element) return;
    // The list as the window paints it now, so the cover moves with what it covers.
    DisplayList above;
    const QRectF area(geometry());
    // Nothing is painted when the form is missing from the list or nothing after it reaches the
    // cover.
    if (!copyDrawnAfter(element->graph().displayList(), hosted_, QTransform(), area, above) ||
        above.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(covered_);
    // Shifts by the cover's corner so items mapped into area's coordinates land in the widget's
    // own.
    painter.translate(-area.topLeft());
    ui::render(above, painter);
}

} // namespace ui::detail
