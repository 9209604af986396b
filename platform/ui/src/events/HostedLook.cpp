/*
 * Dresses hosted Qt widgets to match the views, with a palette built from system colours for a
 * given scheme and with flat scroll bars. schemePalette resolves named and standard colours and
 * lays translucent ones over the base or window colour, so each role it sets is opaque. It fills
 * the same roles in all three colour groups. dressHostedWidget sets that palette and gives the
 * scroll bars of the widget and of its nested scroll areas a shared proxy style that draws only a
 * rounded thumb and has no arrow buttons.
 */
#include "HostedLook.h"

#include "graphics/NSColor.h"
#include "ui/Color.h"
#include "ui/StyleContext.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace ui::detail {

namespace {

// As the views' scroll indicators: a rounded thumb 6 wide, 2 in from the edges, no arrows.
constexpr int thumbThickness = 6;
constexpr int thumbInset = 2;
// The shortest thumb, unless the track itself is shorter.
constexpr int thumbMinLength = 20;

// Resolves a Color in a context where only the scheme is set.
QColor systemColor(const Color& color, ColorScheme scheme) {
    StyleContext context;
    context.colorScheme = scheme;
    return color.resolve(context).toQColor();
}

// A system colour by its NSColor name.
QColor named(const char* name, ColorScheme scheme) {
    // A name with no system colour falls back to gray.
    const auto color = graphics::NSColor::systemColor(name);
    return color ? systemColor(Color(*color), scheme) : QColor(Qt::gray);
}

// `top` laid over `bottom`, opaque.
QColor over(const QColor& top, const QColor& bottom) {
    // Source-over onto an opaque bottom, so the result's alpha is 1: black at 0.5 over white gives
    // 0.5 in each channel.
    const double a = top.alphaF();
    const auto mix = [&](double t, double b) { return t * a + b * (1 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), bottom.redF())), float(mix(top.greenF(), bottom.greenF())),
                            float(mix(top.blueF(), bottom.blueF())));
}

class ScrollBarStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The bar's thickness is the thumb plus an inset on each side: 6 + 2 × 2 = 10.
        if (metric == PM_ScrollBarExtent) return thumbThickness + 2 * thumbInset;
        if (metric == PM_ScrollBarSliderMin) return thumbMinLength;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect track = bar->rect;
        const int length = horizontal ? track.width() : track.height();
        // range is the span of scroll values; at zero everything fits and the thumb fills the
        // track.
        const int range = bar->maximum - bar->minimum;
        int thumb = length;
        // The thumb takes the visible share, length × page / (range + page): a 200 track with page
        // 50 and range 150 gives 200 × 50 / 200 = 50, then it is clamped to at least 20 and at
        // most the track.
        if (range > 0)
            thumb = std::clamp(int(std::lround(double(length) * bar->pageStep / (range + bar->pageStep))),
                               std::min(thumbMinLength, length), length);
        // The thumb's position is spread over the free space, the track minus the thumb.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                  length - thumb, bar->upsideDown);
        // Builds a rectangle at an offset along the track, spanning the track's full thickness.
        const auto along = [&](int from, int size) {
            return horizontal ? QRect(track.left() + from, track.top(), size, track.height())
                              : QRect(track.left(), track.top() + from, track.width(), size);
        };
        switch (part) {
        case SC_ScrollBarGroove:
            return track;
        case SC_ScrollBarSlider:
            return along(start, thumb);
        case SC_ScrollBarSubPage:
            // The two page areas fill the track before and after the thumb, so together with it
            // they cover the whole track.
            return along(0, start);
        case SC_ScrollBarAddPage:
            return along(start + thumb, length - start - thumb);
        default:
            return {}; // no arrow buttons
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        // The track is the editor's own background; only the thumb shows.
        painter->fillRect(bar->rect, bar->palette.color(QPalette::Base));
        // With no range there is nothing to scroll, and only the background shows.
        if (bar->maximum <= bar->minimum) return;
        // Dark is judged from the base colour's lightness, below the middle of 0 to 255.
        const bool dark = bar->palette.color(QPalette::Base).lightness() < 128;
        const bool active = bar->activeSubControls & SC_ScrollBarSlider;
        QColor color = dark ? QColor(255, 255, 255, 110) : QColor(0, 0, 0, 90);
        // An active thumb gets 50 more alpha: 160 on dark, 140 on light.
        if (active) color.setAlpha(color.alpha() + 50);
        // Inset by 2 on every side, so a 10 thick bar leaves a thumb 6 thick, and a radius of 3
        // rounds its ends fully.
        const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                                 .adjusted(thumbInset, thumbInset, -thumbInset, -thumbInset);
        if (thumb.isEmpty()) return;
        QPainterPath path;
        path.addRoundedRect(thumb, thumbThickness / 2.0, thumbThickness / 2.0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, color);
        painter->restore();
    }
};

// One for all scroll bars of hosted widgets, gone with the application.
QStyle* scrollBarStyle() {
    // QPointer turns null if the style is deleted, so a later call builds a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        // Parented to the application so it is deleted with it.
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

void dressScrollBars(QAbstractScrollArea& area) {
    // A missing bar is skipped, and a bar that already has the style is left alone, so dressing
    // again does nothing.
    for (QScrollBar* bar : {area.verticalScrollBar(), area.horizontalScrollBar()})
        if (bar && bar->style() != scrollBarStyle()) bar->setStyle(scrollBarStyle());
}

} // namespace

// Takes the palette by value and returns the changed copy; roles not set here keep the widget's
// values.
QPalette schemePalette(QPalette palette, ColorScheme scheme) {
    const QColor text = named("textColor", scheme);
    const QColor base = named("textBackgroundColor", scheme);
    const QColor window = named("windowBackgroundColor", scheme);
    // Secondary and tertiary label colours are laid over the base, since placeholder and disabled
    // text sit on it.
    const QColor secondary = over(systemColor(Color::secondary, scheme), base);
    const QColor faint = over(named("tertiaryLabelColor", scheme), base);
    const QColor accent = systemColor(Color::accentColor, scheme);
    // The selection is the accent at 35% over the base.
    const QColor selection =
        over(QColor::fromRgbF(accent.redF(), accent.greenF(), accent.blueF(), 0.35f), base);
    // Each group gets the same colours, except that Disabled uses the faint colour for the text
    // roles and the placeholder.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::Text, disabled ? faint : text);
        palette.setColor(group, QPalette::WindowText, disabled ? faint : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? faint : text);
        palette.setColor(group, QPalette::PlaceholderText, disabled ? faint : secondary);
        palette.setColor(group, QPalette::Highlight, selection);
        // Selected text keeps the normal text colour over the tinted selection.
        palette.setColor(group, QPalette::HighlightedText, text);
        // Light and Midlight are white at 30% and 15% over the window, and Dark and Shadow are
        // black at 30% and 50%, which gives the shade roles a scheme-dependent ramp.
        palette.setColor(group, QPalette::Light,
                         over(systemColor(Color::white.opacity(0.3), scheme), window));
        palette.setColor(group, QPalette::Midlight,
                         over(systemColor(Color::white.opacity(0.15), scheme), window));
        palette.setColor(group, QPalette::Mid, over(named("separatorColor", scheme), window));
        palette.setColor(group, QPalette::Dark, over(systemColor(Color::black.opacity(0.3), scheme), window));
        palette.setColor(group, QPalette::Shadow,
                         over(systemColor(Color::black.opacity(0.5), scheme), window));
    }
    return palette;
}

void dressHostedWidget(QWidget& widget, ColorScheme scheme) {
    // Nothing here follows the scheme afterwards, so a scheme change needs another call.
    widget.setPalette(schemePalette(widget.palette(), scheme));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&widget)) dressScrollBars(*area);
    // Nested scroll areas present now are dressed; ones added later are not.
    for (auto* area : widget.findChildren<QAbstractScrollArea*>())
        dressScrollBars(*area);
}

} // namespace ui::detail
