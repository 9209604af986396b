/*
 * Checks by pixel sampling or whole-image comparison how ui::renderImage turns a ui::DisplayList
 * into an image. The lists hold fills, strokes, images, draw callbacks and nested layers whose
 * LayerStyle carries opacity, clip, transform, mask, blend mode, isolation, blur and colour
 * filters. renderImage takes the list, a size, a pixel ratio and a background. Several tests paint
 * the same scene straight with QPainter and require the two images to agree, exactly or within a
 * few units per channel. The last tests go through ui::TestHost, which lays out views, renders
 * them at a chosen density and writes PNGs.
 */
#include "TestBox.h"

#include "ui/ColorFilter.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Renderer.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"

#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace uitest;

namespace {

// Builds a closed rectangle path so each fill below fits on one line; the coordinates are those of
// the list, not device pixels.
QPainterPath rectPath(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

// Compares all four channels, each within an inclusive tolerance, because antialiasing and opacity
// rounding can land a unit or two off. For example, red at 0.5 opacity over white gives green and
// blue of 127.5, stored as 127 or 128, and both pass with the default tolerance of 2.
bool near(QColor a, QColor b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Items paint in recording order on a 24 by 24 white image at ratio 1. The 4 wide pen centred on y
// = 2 covers rows 0 to 4 from x = 12 to x = 20, so with a flat cap pixel (21, 2) stays white.
TEST(RendererTest, FillsStrokesImagesAndCallbacksLandWhereRecorded) {
    ui::DisplayList list;
    list.fill(rectPath(0, 0, 10, 10), QColor(Qt::red));
    QPen pen(QColor(Qt::blue), 4);
    pen.setCapStyle(Qt::FlatCap);
    QPainterPath line;
    line.moveTo(12, 2);
    line.lineTo(20, 2);
    list.stroke(line, pen);
    QImage green(4, 4, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    list.drawImage(QRectF(0, 12, 4, 4), green);
    // The callback paints in the list's own coordinates, here exactly inside the bounds it was
    // recorded with, so (14, 14) is black.
    list.draw(QRectF(12, 12, 4, 4), [](QPainter& p) { p.fillRect(QRectF(12, 12, 4, 4), Qt::black); });
    const auto image = ui::renderImage(list, {24, 24}, 1, Qt::white);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(21, 2), QColor(Qt::white)) << "a flat cap ends at the line's end";
    EXPECT_EQ(image.pixelColor(2, 14), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(14, 14), QColor(Qt::black));
}

// Each layer style tests one effect alone, over a white 40 by 40 image.
TEST(RendererTest, LayersApplyOpacityClipTransformMaskAndBlendMode) {
    ui::DisplayList list;
    ui::DisplayList::LayerStyle half;
    half.opacity = 0.5;
    // Two overlapping fills in one layer: the overlap is not darker (one group, one opacity).
    auto& group = list.layer(half);
    group.fill(rectPath(0, 0, 10, 10), QColor(Qt::red));
    group.fill(rectPath(5, 0, 10, 10), QColor(Qt::red));

    ui::DisplayList::LayerStyle clipped;
    // The layer's clip is 5 by 5 but its fill is 10 by 10: (2, 22) lies inside the clip and (7,
    // 22) outside it. The zero translation keeps clip and fill in the same coordinates.
    clipped.clip = rectPath(0, 20, 5, 5);
    clipped.transform = QTransform::fromTranslate(0, 0);
    list.layer(clipped).fill(rectPath(0, 20, 10, 10), QColor(Qt::blue));

    ui::DisplayList::LayerStyle masked;
    auto mask = std::make_shared<ui::DisplayList>();
    // The mask list paints only the left half, x 20 to 25, of the 10 wide green fill. So (22, 25)
    // must be green and (27, 25) white.
    mask->fill(rectPath(20, 20, 5, 10), QColor(Qt::black));
    masked.mask = mask;
    list.layer(masked).fill(rectPath(20, 20, 10, 10), QColor(Qt::green));

    const auto image = ui::renderImage(list, {40, 40}, 1, Qt::white);
    // Half-opaque red over white: green and blue are 0 * 0.5 + 255 * 0.5 = 127.5. The same value
    // at x = 7, inside both fills, shows the overlap composited once.
    EXPECT_TRUE(near(image.pixelColor(2, 5), QColor(255, 128, 128)));
    EXPECT_TRUE(near(image.pixelColor(7, 5), QColor(255, 128, 128)));
    EXPECT_EQ(image.pixelColor(2, 22), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(7, 22), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(22, 25), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(27, 25), QColor(Qt::white));
}

// The cut layer removes what lies beneath wherever it paints, so the centre ends with alpha 0
// while the red outside the hole is kept.
TEST(RendererTest, DestinationOutCutsAHole) {
    ui::DisplayList list;
    list.fill(rectPath(0, 0, 20, 20), QColor(Qt::red));
    ui::DisplayList::LayerStyle cut;
    cut.blendMode = QPainter::CompositionMode_DestinationOut;
    list.layer(cut).fill(rectPath(5, 5, 10, 10), QColor(Qt::black));
    const auto image = ui::renderImage(list, {20, 20});
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
}

// The blend mode can only be given through a layer style, so the clearing fill sits in a layer of
// its own.
TEST(RendererTest, AClearFillChangesPixelsOnlyWhereItsBlendModeWritesThem) {
    ui::DisplayList list;
    list.fill(rectPath(0, 0, 20, 20), QColor(Qt::red));
    list.fill(rectPath(0, 0, 10, 20), QColor(Qt::transparent)); // source over: nothing changes
    ui::DisplayList::LayerStyle copy;
    copy.blendMode = QPainter::CompositionMode_Source;
    list.layer(copy).fill(rectPath(10, 0, 10, 20), QColor(Qt::transparent)); // copied: cleared
    const auto image = ui::renderImage(list, {20, 20});
    EXPECT_EQ(image.pixelColor(5, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 10).alpha(), 0);
}

TEST(RendererTest, SmallCurvedFillsPaintExactlyWhatQtPaints) {
    // Small curves come from pixels kept by shape: wherever they lie on the pixel grid, in
    // whatever colour (translucent too), at any pixel ratio and inside a clip, they must match Qt
    // to the bit, and a kept shape must not come back in another colour or place.
    QPainterPath ring;
    // QPainterPath fills odd-even by default, so the inner ellipse is a hole and the ring is about
    // one pixel wide.
    ring.addEllipse(QRectF(0, 0, 12, 12));
    ring.addEllipse(QRectF(1, 1, 10, 10));
    const QColor background(30, 30, 30);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const QColor color : {QColor(252, 199, 46), QColor(40, 120, 250), QColor(255, 255, 255, 128)}) {
            ui::DisplayList list;
            ui::DisplayList::LayerStyle clipped;
            // At ratio 1 the clip edge at 37.5 cuts through a pixel row; at ratio 2 it falls on
            // the boundary at 75, so both cases are covered.
            clipped.clip = rectPath(0, 0, 100, 37.5);
            auto& inner = list.layer(clipped);
            std::vector<QPointF> places;
            for (int i = 0; i < 5; ++i)
                places.push_back({2 + i * 19.25, 2 + i * 7.3});
            for (const QPointF at : places) {
                inner.fill(ring.translated(at), color);
                ui::DisplayList::LayerStyle moved; // the same outline, placed by a transform
                // The second copy is moved 0.35 right and 10 down by the layer transform rather
                // than by the path, and the lower copies cross the clip edge.
                moved.transform = QTransform::fromTranslate(at.x() + 0.35, at.y() + 10);
                inner.layer(moved).fill(ring, color);
            }
            const QImage ours = ui::renderImage(list, {100, 50}, ratio, background);
            // Rendering the same list again must give the same image, so anything kept from the
            // first render is exercised against a fresh one.
            ASSERT_EQ(ui::renderImage(list, {100, 50}, ratio, background), ours) << "painted again";

            // The reference: plain QPainter with antialiasing, the same clip, ratio and
            // background, and every ring translated straight in the path.
            QImage qt(ours.size(), QImage::Format_ARGB32_Premultiplied);
            qt.setDevicePixelRatio(ratio);
            qt.fill(background);
            QPainter painter(&qt);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setClipRect(QRectF(0, 0, 100, 37.5));
            for (const QPointF at : places) {
                painter.fillPath(ring.translated(at), color);
                painter.fillPath(ring.translated(at + QPointF(0.35, 10)), color);
            }
            painter.end();
            ASSERT_EQ(ours, qt) << ratio << " " << color.name().toStdString();
        }
    }
}

// The layer shifts by -100, so its clip x 100 to 180 lands on device x 0 to 80. Red 170 to 200
// lands at 70 to 100, cut at 80, so (79, 99) is its last visible pixel. Blue 60 to 100.5 lands at
// -40 to 0.5, half of column 0.
TEST(RendererTest, ItemsOutOfSightArePassedByButAnyPartInSightPaints) {
    for (const qreal ratio : {1.0, 2.0}) {
        int outOfSight = 0;
        ui::DisplayList list;
        ui::DisplayList::LayerStyle strip;
        strip.transform = QTransform::fromTranslate(-100, 0);
        strip.clip = rectPath(100, 0, 80, 100);
        auto& inner = list.layer(strip);
        inner.fill(rectPath(170, 90, 30, 30), QColor(Qt::red));     // its corner lies in sight
        inner.fill(rectPath(60, 40, 40.5, 10), QColor(Qt::blue));   // half a pixel in sight
        // The stated bounds, device 85 to 95, lie right of the clip, but the callback paints from
        // 78, so columns 78 and 79 must still be green while (85, 5) stays white.
        inner.draw(QRectF(185, 0, 10, 10), [](QPainter& p) {        // reaches back into sight
            p.fillRect(QRectF(178, 0, 10, 10), Qt::green);
        });
        // With empty bounds the callback must run; its black lands at device 50 to 55, 60 to 65.
        inner.draw(QRectF(), [](QPainter& p) { p.fillRect(QRectF(150, 60, 5, 5), Qt::black); }); // bounds untold
        // These two have bounds wholly off the image, at device x 300 and at y -300; they must not
        // be called, so the counter stays 0.
        inner.draw(QRectF(400, 0, 10, 10), [&](QPainter&) { ++outOfSight; });
        inner.draw(QRectF(100, -300, 10, 10), [&](QPainter&) { ++outOfSight; });
        const auto image = ui::renderImage(list, {100, 100}, ratio, Qt::white);
        EXPECT_EQ(outOfSight, 0) << ratio;
        EXPECT_EQ(image.pixelColor(QPoint(75, 95) * ratio), QColor(Qt::red)) << ratio;
        EXPECT_EQ(image.pixelColor(QPoint(79, 99) * ratio), QColor(Qt::red)) << ratio;
        EXPECT_NE(image.pixelColor(QPoint(0, 45) * ratio), QColor(Qt::white)) << ratio;
        EXPECT_EQ(image.pixelColor(QPoint(79, 5) * ratio), QColor(Qt::green)) << ratio;
        EXPECT_EQ(image.pixelColor(QPoint(85, 5) * ratio), QColor(Qt::white)) << ratio;
        EXPECT_EQ(image.pixelColor(QPoint(52, 62) * ratio), QColor(Qt::black)) << ratio;
    }
}

// The lambda builds an isolated group holding a blue card at 20..40, 20..30 and a rotated yellow
// band, recorded before or after the card.
TEST(RendererTest, AGroupPaintsPartsLaidAtopOnlyOverWhatIsBeneathThem) {
    // A group painted apart: a band laid atop (or in) reaches only the card beneath it, also
    // when it is far larger or comes before anything it could land on.
    const auto group = [](std::vector<QPainter::CompositionMode> modes, bool bandFirst) {
        ui::DisplayList list;
        ui::DisplayList::LayerStyle isolated;
        isolated.isolated = true;
        auto& inner = list.layer(isolated);
        const auto band = [&] {
            for (const auto mode : modes) {
                ui::DisplayList::LayerStyle style;
                style.blendMode = mode;
                // The band, 16 high, is turned 30 degrees about the origin. A point lies inside
                // when |-0.5x + 0.866y| < 8: (30, 25) gives 6.65, inside and on the card. (10, 6)
                // gives 0.2, inside but off the card. (22, 29) gives 14.1, outside.
                style.transform = QTransform().rotate(30);
                inner.layer(style).fill(rectPath(-100, -8, 300, 16), QColor(Qt::yellow));
            }
        };
        if (bandFirst) band();
        inner.fill(rectPath(20, 20, 20, 10), QColor(Qt::blue));
        if (!bandFirst) band();
        // The green background shows the band off the card was not laid over the backdrop outside
        // the group.
        return ui::renderImage(list, {60, 60}, 1, Qt::green);
    };
    const auto atop = group({QPainter::CompositionMode_SourceAtop}, false);
    EXPECT_EQ(atop.pixelColor(30, 25), QColor(Qt::yellow)) << "the band over the card";
    EXPECT_EQ(atop.pixelColor(22, 29), QColor(Qt::blue)) << "the card beside the band";
    EXPECT_EQ(atop.pixelColor(10, 6), QColor(Qt::green)) << "the band off the card shows nothing";
    const auto in = group({QPainter::CompositionMode_SourceIn}, false);
    EXPECT_EQ(in.pixelColor(30, 25), QColor(Qt::yellow));
    EXPECT_EQ(in.pixelColor(10, 6), QColor(Qt::green));
    const auto first = group({QPainter::CompositionMode_SourceAtop}, true);
    // With the band recorded first, SourceAtop has nothing beneath it, and the card painted later
    // shows plain blue.
    EXPECT_EQ(first.pixelColor(30, 25), QColor(Qt::blue)) << "nothing beneath the band yet";
    EXPECT_EQ(first.pixelColor(10, 6), QColor(Qt::green));
}

TEST(RendererTest, GroupsAndBlursThatChangeNoPixelPaintAsTheirPartsWould) {
    // A group of overlapping translucent parts that all land source over paints as the group
    // painted apart and laid over the background; a blur too slight to show paints as none.
    const auto parts = [](ui::DisplayList& into) {
        // Two translucent parts overlap: a red rectangle and, under 0.6 opacity in a turned layer,
        // a blue ring.
        into.fill(rectPath(5, 5, 30, 20), QColor(200, 40, 40, 160));
        ui::DisplayList::LayerStyle faded;
        faded.opacity = 0.6;
        faded.transform = QTransform().translate(20, 15).rotate(25);
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), 14, 9);
        ring.addEllipse(QPointF(0, 0), 10, 6);
        into.layer(faded).fill(ring, QColor(30, 90, 220, 200));
    };
    const QColor background(240, 240, 240);
    ui::DisplayList grouped;
    ui::DisplayList::LayerStyle isolated;
    isolated.isolated = true;
    parts(grouped.layer(isolated));
    const QImage ours = ui::renderImage(grouped, {50, 40}, 1, background);

    // The expected image paints the parts straight into a transparent image and then draws that
    // over the background.
    QImage apart(50, 40, QImage::Format_ARGB32_Premultiplied);
    apart.fill(Qt::transparent);
    ui::DisplayList plain;
    parts(plain);
    {
        QPainter painter(&apart);
        painter.setRenderHint(QPainter::Antialiasing);
        // ui::render paints onto the caller's painter, so the test sets the antialiasing hint
        // itself.
        ui::render(plain, painter);
    }
    QImage expected(50, 40, QImage::Format_ARGB32_Premultiplied);
    expected.fill(background);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, apart);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_TRUE(near(ours.pixelColor(x, y), expected.pixelColor(x, y), 2)) << x << ", " << y;

    ui::DisplayList blurred;
    ui::DisplayList::LayerStyle slight;
    // The blur layer gets explicit bounds covering the whole 50 by 40 image.
    slight.blurRadius = 0.2;
    slight.bounds = QRectF(0, 0, 50, 40);
    parts(blurred.layer(slight));
    // A radius of 0.2 must match the unblurred render exactly, while 0.5 must change some pixel.
    EXPECT_EQ(ui::renderImage(blurred, {50, 40}, 1, background), ui::renderImage(plain, {50, 40}, 1, background));
    slight.blurRadius = 0.5;
    ui::DisplayList visible;
    parts(visible.layer(slight));
    EXPECT_NE(ui::renderImage(visible, {50, 40}, 1, background), ui::renderImage(plain, {50, 40}, 1, background));
}

TEST(RendererTest, APlainLayerAroundPartsLaidAtopKeepsThemOverWhatIsBeneath) {
    // A canvas's drawing comes in a layer that only moves it: a band laid atop in there still
    // reaches only the card, while a plain fill beside it paints where it lies.
    const auto group = [](bool withFill) {
        ui::DisplayList list;
        ui::DisplayList::LayerStyle isolated;
        isolated.isolated = true;
        auto& inner = list.layer(isolated);
        inner.fill(rectPath(20, 20, 20, 10), QColor(Qt::blue));
        ui::DisplayList::LayerStyle moved;
        // The card is in group coordinates while the band sits inside a layer moved by (1, 1):
        // (30, 25) becomes (29, 24), still 6.3 from the band's centre line.
        moved.transform = QTransform::fromTranslate(1, 1);
        auto& canvas = inner.layer(moved);
        ui::DisplayList::LayerStyle atop;
        atop.blendMode = QPainter::CompositionMode_SourceAtop;
        atop.transform = QTransform().rotate(30);
        canvas.layer(atop).fill(rectPath(-100, -8, 300, 16), QColor(Qt::yellow));
        // The red square lands at 45 to 55, away from the card, so (50, 50) red shows a plain part
        // is not limited to the card.
        if (withFill) canvas.fill(rectPath(44, 44, 10, 10), QColor(Qt::red));
        return ui::renderImage(list, {60, 60}, 1, Qt::green);
    };
    const auto band = group(false);
    EXPECT_EQ(band.pixelColor(30, 25), QColor(Qt::yellow));
    EXPECT_EQ(band.pixelColor(22, 29), QColor(Qt::blue));
    EXPECT_EQ(band.pixelColor(10, 6), QColor(Qt::green));
    EXPECT_EQ(group(true).pixelColor(50, 50), QColor(Qt::red)) << "a plain part reaches past the card";
}

TEST(RendererTest, AFilteredSolidFillPaintsAsItsFilteredPixelsWould) {
    // A fill under filters that only recolour it is painted straight in the filtered colour;
    // painted apart and filtered (an isolated layer) it must look the same, edges included.
    for (const auto& filters : std::vector<std::vector<ui::ColorFilter>>{
             {ui::ColorFilter::brightness(0.3)},
             {ui::ColorFilter::brightness(-0.2), ui::ColorFilter::saturation(0.4)},
             {ui::ColorFilter::luminanceToAlpha()}}) {
        // Builds one list in two forms that differ only in isolation: a turned translucent ellipse
        // under the filters and 0.8 opacity.
        const auto painted = [&](bool apart) {
            ui::DisplayList list;
            ui::DisplayList::LayerStyle style;
            style.colorFilters = filters;
            style.isolated = apart;
            style.opacity = 0.8;
            ui::DisplayList::LayerStyle turned;
            turned.transform = QTransform().translate(20, 20).rotate(20);
            QPainterPath circle;
            circle.addEllipse(QPointF(0, 0), 12, 7);
            list.layer(style).layer(turned).fill(circle, QColor(200, 60, 30, 220));
            return ui::renderImage(list, {40, 40}, 1, QColor(240, 240, 240));
        };
        const QImage straight = painted(false), apart = painted(true);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_TRUE(near(straight.pixelColor(x, y), apart.pixelColor(x, y), 3))
                    << x << ", " << y << ": " << straight.pixelColor(x, y).name(QColor::HexArgb).toStdString()
                    << " against " << apart.pixelColor(x, y).name(QColor::HexArgb).toStdString();
        // Checks that the ellipse shows at all, so the two images are not trivially equal
        // backgrounds.
        EXPECT_NE(straight.pixelColor(20, 20), QColor(240, 240, 240));
    }
}

TEST(RendererTest, TallTranslucentFillsAndStrokesPaintWhatQtPaintsStraight) {
    // Such shapes are painted opaque apart and composited at their alpha: inside the clip, under
    // the layer's opacity and turn, at any pixel ratio, the pixels must be what Qt paints.
    QPainterPath shape;
    // A 60 by 80 rounded rectangle centred on the origin, turned 15 degrees about (50, 50). The
    // elliptic clip of radii 34 and 36 cuts its corners.
    shape.addRoundedRect(QRectF(-30, -40, 60, 80), 10, 10);
    QPainterPath clip;
    clip.addEllipse(QPointF(0, 0), 34, 36);
    QPen pen(QColor(20, 160, 40, 150), 6);
    pen.setJoinStyle(Qt::MiterJoin);
    const QColor fillColor(200, 60, 30, 220), background(240, 240, 240);
    for (const qreal ratio : {1.0, 2.0}) {
        for (const qreal opacity : {1.0, 0.6}) {
            const QTransform turn = QTransform().translate(50, 50).rotate(15);
            ui::DisplayList list;
            ui::DisplayList::LayerStyle style;
            style.opacity = opacity;
            style.transform = turn;
            style.clip = clip;
            // Fill and stroke go in separate layers with the same style, matching the reference,
            // which applies the opacity to each path in turn.
            list.layer(style).fill(shape, fillColor);
            list.layer(style).stroke(shape, pen);
            const QImage ours = ui::renderImage(list, {100, 100}, ratio, background);

            QImage qt(ours.size(), QImage::Format_ARGB32_Premultiplied);
            qt.setDevicePixelRatio(ratio);
            qt.fill(background);
            QPainter painter(&qt);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setOpacity(opacity);
            painter.setTransform(turn);
            painter.setClipPath(clip);
            painter.fillPath(shape, fillColor);
            painter.strokePath(shape, pen);
            painter.end();
            for (int y = 0; y < qt.height(); ++y)
                for (int x = 0; x < qt.width(); ++x)
                    ASSERT_TRUE(near(ours.pixelColor(x, y), qt.pixelColor(x, y), 3))
                        << ratio << " " << opacity << " at " << x << ", " << y << " "
                        << ours.pixelColor(x, y).name(QColor::HexArgb).toStdString() << " "
                        << qt.pixelColor(x, y).name(QColor::HexArgb).toStdString();
            // Makes sure the centre is painted, so the comparison covers real content.
            EXPECT_NE(ours.pixelColor(QPoint(50, 50) * ratio), background);
        }
    }
}

TEST(RendererTest, TheHostRendersOpacityClippingAndRightToLeftFlips) {
    // HStack with no spacing: box a occupies x 0 to 10, y 15 to 25. Box b's 20 by 20 frame
    // occupies x 10 to 30, y 10 to 30; its 40 by 40 content is centred and would reach y 0 without
    // the clip.
    ui::TestHost host(ui::HStack(ui::VerticalAlignment::center, 0,
                                 {box(10, 10, "a", Qt::red).opacity(0.5),
                                  box(40, 40, "b", Qt::blue).frame(20, 20).clipped()}),
                      {30, 40});
    const auto image = host.render();
    EXPECT_TRUE(near(image.pixelColor(5, 20), QColor(255, 128, 128)));
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::white)) << "outside the clip";
    // The same at twice the pixel density: offscreen layers line up with the surface.
    const auto dense = host.render(2);
    EXPECT_EQ(dense.size(), QSize(60, 80));
    EXPECT_TRUE(near(dense.pixelColor(10, 40), QColor(255, 128, 128)));
    EXPECT_TRUE(near(dense.pixelColor(1, 31), QColor(255, 128, 128)));
    EXPECT_EQ(dense.pixelColor(10, 28), QColor(Qt::white)) << "the layer stays inside the box's frame";
    EXPECT_EQ(dense.pixelColor(10, 52), QColor(Qt::white));
}

TEST(RendererTest, RightToLeftFlipsOnlyViewsThatAskForIt) {
    ui::EnvironmentValues rtl;
    rtl.set<ui::LayoutDirectionKey>(ui::LayoutDirection::rightToLeft);
    const auto pair = [] {
        return ui::HStack(ui::VerticalAlignment::center, 0,
                          {box(10, 10, "", Qt::red), box(10, 10, "", Qt::blue)});
    };
    ui::TestHost plain(pair(), {20, 10}, rtl);
    // In right-to-left order the first, red box takes the right half.
    EXPECT_EQ(plain.render().pixelColor(15, 5), QColor(Qt::red)) << "the stack runs from the right";
    ui::TestHost flipped(pair().flipsForRightToLeftLayoutDirection(true), {20, 10}, rtl);
    EXPECT_EQ(flipped.render().pixelColor(5, 5), QColor(Qt::red)) << "and the flip mirrors it back";
}

TEST(RendererTest, TheHostWritesWhatItRendersToPNG) {
    // The 10 by 10 box sits centred in the 20 by 20 host, so at ratio 2 it covers pixels 10 to 30
    // of the 40 by 40 PNG.
    ui::TestHost host(box(10, 10, "", Qt::red), {20, 20});
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("box.png");
    ASSERT_TRUE(host.renderPNG(path, 2));
    const QImage read(path);
    EXPECT_EQ(read.size(), QSize(40, 40));
    EXPECT_EQ(read.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(read.pixelColor(2, 2), QColor(Qt::white));

    // setRoot swaps the hosted view; the next render at ratio 1 shows the blue box over pixel (10,
    // 10).
    host.setRoot(box(10, 10, "", Qt::blue));
    EXPECT_EQ(host.render().pixelColor(10, 10), QColor(Qt::blue));
}

} // namespace
