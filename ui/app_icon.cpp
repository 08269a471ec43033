#include "ui/app_icon.h"

#include <array>

namespace mokorin::ui {

QImage appIconPixels() {
    // clang-format off
    static constexpr std::array<const char*, 16> Art = {
        "................",
        "....########....",
        "..##oooooooo##..",
        ".#oooooooooooo#.",
        ".#ooowoooowooo#.",
        "#oooo#oooo#oooo#",
        "#oooo#oooo#oooo#",
        "#oooooooooooooo#",
        "#ocooooooooooco#",
        "#oooooo##oooooo#",
        ".#oooooooooooo#.",
        ".#oooooooooooo#.",
        "..##oooooooo##..",
        "...#o##oo##o#...",
        "...##..##..##...",
        "................",
    };
    // clang-format on
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            QRgb c = qRgba(0, 0, 0, 0);
            switch (Art[static_cast<std::size_t>(y)][x]) {
            case '#': c = qRgb(40, 24, 16); break;
            case 'o': c = qRgb(255, 214, 120); break;
            case 'w': c = qRgb(255, 255, 255); break;
            case 'c': c = qRgb(250, 140, 140); break;
            default: break;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

QIcon appIcon() {
    static const QIcon icon = [] {
        QIcon i;
        const QImage pixels = appIconPixels();
        for (const int side : {16, 32, 48, 64, 128}) {
            // Each art pixel made a square, written directly: QImage::scaled
            // goes through a painter, a millisecond of start-up for these.
            // The art is opaque or clear, so premultiplied is the same data
            // and the pixmap needs no conversion.
            QImage scaled(side, side, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < side; ++y) {
                const auto* from =
                    reinterpret_cast<const QRgb*>(pixels.constScanLine(y * pixels.height() / side));
                auto* row = reinterpret_cast<QRgb*>(scaled.scanLine(y));
                for (int x = 0; x < side; ++x) {
                    row[x] = from[x * pixels.width() / side];
                }
            }
            i.addPixmap(QPixmap::fromImage(scaled));
        }
        return i;
    }();
    return icon;
}

} // namespace mokorin::ui
