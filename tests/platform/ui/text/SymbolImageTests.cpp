/*
 * Checks ui::SymbolImage by its pixels. render draws a symbol into a transparent 64×64 image
 * inside box, and ink sums the alpha coverage inside and outside that box to judge containment,
 * fill variants and weight. Other tests compare whole images for equality, check the tinted
 * template that image() returns, and line up symbols with text through metrics(). The last test
 * draws the same symbols from several threads after prepare(). An unknown name is logged only once
 * per process, so each test that needs one uses a name of its own.
 */
#include "ui/SymbolImage.h"

#include "ui/Font.h"
#include "ui/FontContext.h"
#include "ui/TextLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every system symbol the program and its libraries show.
const std::vector<std::string> usedNames{
    "arrow.trianglehead.2.clockwise.rotate.90",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "chevron.right",
    "circle.dotted",
    "clipboard",
    "doc.on.doc",
    "envelope",
    "flame",
    "gear",
    "paintbrush.pointed",
    "pencil",
    "phone",
    "plus",
    "safari",
    "square.and.arrow.up",
    "star.circle",
    "star.circle.fill",
    "trash",
    "xmark",
    "xmark.circle",
};

// This leaves an 8-pixel margin on every side of the 64×64 canvas, so any ink painted beyond the
// given rectangle lands in the margin and is counted as outside.
const QRect box(8, 8, 48, 48);

// The image starts fully transparent, so every alpha read afterwards comes from the symbol. The
// painter ends when it is destroyed at the end of the function.
QImage render(const ui::SymbolImage& symbol, int weight = QFont::Normal) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    symbol.draw(painter, box, Qt::black, weight);
    return image;
}

// Coverage in whole pixels, and how much of it falls outside the box.
struct Ink {
    // These hold sums of alpha/255: a fully opaque pixel counts 1, and an edge pixel at half alpha
    // counts about 0.5.
    double inside = 0;
    double outside = 0;
};

// This visits every pixel once. QRect::contains treats pixels 8 through 55 on each axis as inside,
// so the 48×48 box holds 2304 pixels.
Ink ink(const QImage& image) {
    Ink result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            (box.contains(x, y) ? result.inside : result.outside) += qAlpha(image.pixel(x, y)) / 255.0;
    return result;
}

// Each name must resolve and cover more than 4% of the box, which is 0.04 × 48 × 48 ≈ 92 pixels of
// ink. No alpha at all may fall outside the box, not even antialiased fringe.
TEST(SymbolImageTest, EveryUsedNameDrawsInsideItsBox) {
    for (const auto& name : usedNames) {
        SCOPED_TRACE(name);
        const ui::SymbolImage symbol(name);
        // ASSERT ends the whole test at the first name that fails to resolve, rather than going on
        // to draw an empty symbol.
        ASSERT_FALSE(symbol.isEmpty());
        const auto drawn = ink(render(symbol));
        EXPECT_GT(drawn.inside, 0.04 * box.width() * box.height());
        EXPECT_EQ(drawn.outside, 0);
    }
}

// Each of these names has a ".fill" form. The fill variant must resolve to it and paint more than
// 1.3 times the outline's ink: an outline covering 200 pixels needs more than 260 from the filled
// form.
TEST(SymbolImageTest, FillVariantIsTheFilledSymbolWhereThereIsOne) {
    for (const char* name : {"flame", "checkmark.circle", "star.circle", "xmark.circle", "trash", "envelope",
                             "doc.on.doc", "clipboard", "phone", "safari", "gear"}) {
        SCOPED_TRACE(name);
        const ui::SymbolImage outline(name);
        const ui::SymbolImage filled(name, ui::SymbolVariant::fill);
        EXPECT_EQ(filled.resolvedName(), std::string(name) + ".fill");
        EXPECT_GT(ink(render(filled)).inside, ink(render(outline)).inside * 1.3);
    }
    // Line symbols have no filled form and draw as they are.
    for (const char* name : {"plus", "checkmark", "xmark", "chevron.right"}) {
        SCOPED_TRACE(name);
        const ui::SymbolImage filled(name, ui::SymbolVariant::fill);
        EXPECT_EQ(filled.resolvedName(), name);
        // The two renders are equal pixel for pixel, which shows that the fill request changes
        // nothing for these names beyond leaving the name as it is.
        EXPECT_EQ(render(filled), render(ui::SymbolImage(name)));
    }
    // A filled name stays filled.
    EXPECT_EQ(ui::SymbolImage("star.circle.fill", ui::SymbolVariant::fill).resolvedName(),
              "star.circle.fill");
    // A name that already ends in ".fill" resolves to itself with or without the fill variant, so
    // the suffix is never added twice.
    EXPECT_EQ(ui::SymbolImage("star.circle.fill").resolvedName(), "star.circle.fill");
}

TEST(SymbolImageTest, HeavierWeightsDrawThickerLines) {
    const ui::SymbolImage symbol("xmark.circle");
    double previous = 0;
    // Ink must rise strictly at every step of 100, so two neighbouring weights that draw
    // identically would fail the test.
    for (int weight = 100; weight <= 900; weight += 100) {
        SCOPED_TRACE(weight);
        const double drawn = ink(render(symbol, weight)).inside;
        EXPECT_GT(drawn, previous);
        previous = drawn;
    }
    // Weights outside 100 to 900 draw like the nearest end: 0 draws like 100, and 5000 draws like
    // 900.
    EXPECT_EQ(render(symbol, 0), render(symbol, 100));
    EXPECT_EQ(render(symbol, 5000), render(symbol, 900));
}

TEST(SymbolImageTest, UnknownNameIsAnEmptySymbolThatStillTakesItsPlace) {
    // stderr is captured around both constructions so the log can be counted. The outline and the
    // fill request share one unknown name.
    testing::internal::CaptureStderr();
    const ui::SymbolImage symbol("no.such.symbol");
    const ui::SymbolImage again("no.such.symbol", ui::SymbolVariant::fill);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(symbol.isEmpty());
    EXPECT_TRUE(again.isEmpty());
    // The symbol keeps the name it was asked for, even though nothing resolved.
    EXPECT_EQ(symbol.systemName(), "no.such.symbol");
    EXPECT_EQ(symbol.resolvedName(), "");
    EXPECT_TRUE(symbol.path().isEmpty());
    EXPECT_TRUE(symbol.image(17, Qt::black).isNull());
    // Drawing an empty symbol paints nothing and does not stop the test.
    EXPECT_EQ(ink(render(symbol)).inside, 0);
    EXPECT_FALSE(ui::SymbolImage::exists("no.such.symbol"));
    // Logged once, naming the symbol.
    const auto first = logged.find("no.such.symbol");
    ASSERT_NE(first, std::string::npos);
    // A second search starting after the first match finds nothing, so the fill request did not
    // log again.
    EXPECT_EQ(logged.find("no.such.symbol", first + 1), std::string::npos);
    // A default-constructed symbol is empty as well.
    EXPECT_TRUE(ui::SymbolImage().isEmpty());
}

TEST(SymbolImageTest, ImageIsATemplateInTheGivenColourAtTheGivenScale) {
    const QColor tint(10, 120, 230);
    // At scale 2, a size of 20 gives a 40×40 pixel image with a devicePixelRatio of 2.
    const auto image = ui::SymbolImage("checkmark.circle.fill").image(20, tint, QFont::Normal, 2);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(40, 40));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only fully opaque pixels are compared, because antialiased edges carry partial
            // alpha. Each opaque pixel must be exactly the tint, and more than 400 of the 1600
            // pixels must be opaque.
            if (qAlpha(p) != 255) continue;
            ++opaque;
            EXPECT_EQ(QColor(p), tint);
        }
    EXPECT_GT(opaque, 400);
    // A size of 0, a NaN scale and a size of 1e9 each give a null image.
    EXPECT_TRUE(ui::SymbolImage("plus").image(0, tint).isNull());
    EXPECT_TRUE(ui::SymbolImage("plus").image(12, tint, QFont::Normal, std::nan("")).isNull());
    EXPECT_TRUE(ui::SymbolImage("plus").image(1e9, tint).isNull());
}

// The vertical middle of what is painted, in pixels.
double inkMiddle(const QImage& image) {
    // top starts past the last row and bottom starts at -1. A blank 120-row image therefore gives
    // (120 − 1 + 1) / 2 = 60, and ink in rows 40 through 59 gives 50. The threshold of 128 ignores
    // faint antialiased fringe.
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return (top + bottom + 1) / 2.0;
}

// For a 40-pixel font the symbol box is 40×40. Its top is placed metrics.baseline above the text
// baseline at 80, so the plus must centre within one pixel of the middle of the capital H.
TEST(SymbolImageTest, SymbolBesideTextCentresOnItsCapitals) {
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    const auto metrics = ui::SymbolImage::metrics(font);
    EXPECT_DOUBLE_EQ(metrics.size.width(), 40);
    EXPECT_DOUBLE_EQ(metrics.size.height(), 40);

    const double baseline = 80;
    QImage text(120, 120, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    QPainter painter(&text);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, baseline), "H");
    painter.end();

    QImage symbol(120, 120, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    painter.begin(&symbol);
    ui::SymbolImage("plus").draw(painter, QRectF(QPointF(10, baseline - metrics.baseline), metrics.size),
                                 Qt::black);
    painter.end();

    EXPECT_NEAR(inkMiddle(symbol), inkMiddle(text), 1.0);

    // A font in points, as text views resolve it: the symbol has the size of the laid-out text.
    const QFont body = ui::Font::custom("DejaVu Sans", 30).resolve({});
    const auto beside = ui::SymbolImage::metrics(body);
    EXPECT_DOUBLE_EQ(beside.size.width(), 30);
    const ui::TextLayout layout({ui::AttributedRun{"H", body}}, {}, std::nullopt, std::nullopt);
    text.fill(Qt::transparent);
    painter.begin(&text);
    layout.draw(painter, QPointF(10, baseline - layout.firstBaseline()));
    painter.end();
    symbol.fill(Qt::transparent);
    painter.begin(&symbol);
    ui::SymbolImage("plus").draw(painter, QRectF(QPointF(10, baseline - beside.baseline), beside.size),
                                 Qt::black);
    painter.end();
    EXPECT_NEAR(inkMiddle(symbol), inkMiddle(text), 1.0);

    // A plain size of 13 gives a 13×13 box whose baseline lies below its middle but above its
    // bottom. A negative size gives an empty size.
    const auto plain = ui::SymbolImage::metrics(13);
    EXPECT_EQ(plain.size, QSizeF(13, 13));
    EXPECT_GT(plain.baseline, 6.5);
    EXPECT_LT(plain.baseline, 13);
    EXPECT_EQ(ui::SymbolImage::metrics(-1).size, QSizeF());
}

} // namespace

// Outlines asked for ahead on workers while other threads draw the same symbols: every draw
// waits for the one build and gets the whole outline.
TEST(SymbolImageTest, OutlinesPreparedAheadDrawTheSameEverywhere) {
    // Weights no other test draws, so these builds start here.
    const std::vector<int> weights{250, 350};
    // Builds for weights 250 and 350 are requested for every name before any thread starts
    // drawing.
    for (const int weight : weights)
        for (const auto& name : usedNames)
            ui::SymbolImage(name).prepare(weight);
    // Harmless; a name of its own, as unknown names are logged once per process.
    ui::SymbolImage("no.such.symbol.prepared").prepare();

    // Four threads each fill their own vector, so the vectors need no locking. Each thread calls
    // prepare again while the earlier builds may still be running.
    std::vector<std::vector<QImage>> drawn(4);
    std::vector<std::thread> threads;
    for (auto& images : drawn)
        threads.emplace_back([&images, &weights] {
            for (const int weight : weights)
                for (const auto& name : usedNames) {
                    const ui::SymbolImage symbol(name);
                    symbol.prepare(weight);
                    images.push_back(render(symbol, weight));
                }
        });
    for (auto& thread : threads)
        thread.join();

    // i walks names in the same weight-then-name order the threads used, so images[i] shows the
    // same symbol at the same weight.
    std::size_t i = 0;
    for (const int weight : weights)
        for (const auto& name : usedNames) {
            SCOPED_TRACE(name + " at " + std::to_string(weight));
            // A fresh render on this thread is the reference. It must pass the usual inside and
            // outside checks, and every thread's image must equal it.
            const QImage here = render(ui::SymbolImage(name), weight);
            const Ink drawnHere = ink(here);
            EXPECT_GT(drawnHere.inside, 0.04 * box.width() * box.height());
            EXPECT_EQ(drawnHere.outside, 0);
            for (const auto& images : drawn)
                EXPECT_EQ(images[i], here);
            ++i;
        }
}
