// What the views draw over a live widget. A live widget is a Qt widget above the window's
// painting, so views drawn after it (an overlay, a frame stroked on its edge, a neighbour that
// reaches into it) would vanish under it while it edits; a see-through widget above it draws
// them again there.
#pragma once

#include "ui/DisplayList.h"

#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QWidget>

namespace ui::detail {

class HostedWidget;

// Where an item paints, as an outline in its own coordinates; empty for what paints nothing.
QPainterPath outlineOf(const DisplayList::Item& item);

// The pixels of `geometry` that `outline` touches at all, relative to the geometry's corner.
QRegion pixelsTouched(const QPainterPath& outline, const QRect& geometry);

// Copies into `out` what `list` draws after the painted form of `hosted` and reaches `area`
// (in the coordinates `transform` maps to), keeping the layers around it; false when the form
// is not in the list.
bool copyDrawnAfter(const DisplayList& list, const HostedWidget& hosted, const QTransform& transform,
                    const QRectF& area, DisplayList& out);

class HostedCover final : public QWidget {
public:
    HostedCover(const HostedWidget& hosted, QWidget* container);

    // Lies over the widget at `geometry` and draws the views over it in `covered` (relative).
    void place(const QRect& geometry, const QRegion& covered);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const HostedWidget& hosted_;
    QRegion covered_;
};

} // namespace ui::detail
