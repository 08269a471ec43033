// The program's icon at every size it is offered in: the pixel art with each
// pixel made a square, as Qt's own nearest-pixel scaling makes it.

#include "ui/app_icon.h"

#include <QPixmap>

#include <gtest/gtest.h>

TEST(AppIcon, EverySizeIsThePixelArtScaled) {
    const QIcon icon = mokorin::ui::appIcon();
    const QImage art = mokorin::ui::appIconPixels();
    for (const int side : {16, 32, 48, 64, 128}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        const QImage shown =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected =
            art.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, expected);
    }
}
