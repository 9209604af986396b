#include "QuorilShared/MacAppIcon.h"
#include "foundation/Bundle.h"
#include "graphics/Image.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// How far the icon's left edge, at half its height, stands out from a dock of the given colour:
// the largest channel difference over the pixels around the rounded square's outline.
int edgeContrast(QImage icon, QColor dock) {
    icon.setDevicePixelRatio(1);
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(dock);
    QPainter(&shown).drawImage(0, 0, icon);
    const double scale = icon.width() / 256.0;
    const int y = icon.height() / 2;
    int contrast = 0;
    for (int x = int(17 * scale); x <= int(24 * scale); ++x) {
        const QColor pixel = shown.pixelColor(x, y);
        contrast = std::max({contrast, std::abs(pixel.red() - dock.red()), std::abs(pixel.green() - dock.green()),
                             std::abs(pixel.blue() - dock.blue())});
    }
    return contrast;
}

} // namespace

TEST(AppIconImageTest, EveryIconStandsOutOnALightAndOnADarkDock) {
    const auto bundle = foundation::Bundle::main();
    ASSERT_TRUE(bundle);
    for (quoril::MacAppIcon icon : quoril::allMacAppIcons) {
        const QImage image = graphics::Image::named(*bundle, quoril::imageName(icon)).qImage();
        ASSERT_FALSE(image.isNull()) << quoril::imageName(icon);
        EXPECT_GE(edgeContrast(image, QColor(236, 236, 236)), 30) << quoril::imageName(icon) << " on a light dock";
        EXPECT_GE(edgeContrast(image, QColor(30, 30, 32)), 30) << quoril::imageName(icon) << " on a dark dock";
    }
}
