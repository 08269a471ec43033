/*
 * Holds one RGB32 image that is either cleared to 16 x 16 and drawn on, or replaced by a whole
 * picture and read point by point. Ink means a colour of exactly 0, so the background is kept off
 * pure black and points outside the surface read as white. After setPicture the surface keeps the
 * picture's size until reset or another picture, so drawing clips to the current image.
 */
#include "frames/work_picture.h"

#include "data/frame_pixels.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace mokorin {

QColor surfaceBackground() {
    // The palette is asked for only when an application object exists; otherwise a fixed light
    // grey is used.
    QColor c = qGuiApp ? QGuiApplication::palette().color(QPalette::Active, QPalette::Button)
                       : QColor(0xEF, 0xEF, 0xEF);
    if ((c.rgb() & 0xFFFFFF) == 0) {
        c = QColor(1, 1, 1);
    }
    return c;
}

WorkPicture::WorkPicture() {
    reset();
}

void WorkPicture::reset() {
    background_ = surfaceBackground();
    image_ = QImage(FrameSide, FrameSide, QImage::Format_RGB32);
    image_.fill(background_);
}

void WorkPicture::drawPoint(int x, int y, bool black) {
    if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height()) {
        image_.setPixel(x, y, black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
}

void WorkPicture::drawGrid(const std::array<std::uint16_t, 16>& columns,
                           const std::array<std::uint16_t, 16>& covered) {
    // The surface is RGB32 whatever was loaded (reset and setPicture see to
    // it), so rows can be written directly: one detach instead of one per point.
    const int w = std::min(image_.width(), FrameSide);
    // After setPicture the surface may be smaller than the grid, or larger than the 16 bits each
    // column holds.
    const int h = std::min(image_.height(), FrameSide);
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + stride * y);
        for (int x = 0; x < w; ++x) {
            if ((covered[static_cast<std::size_t>(x)] >> y) & 1) {
                row[x] = ((columns[static_cast<std::size_t>(x)] >> y) & 1) ? qRgb(0, 0, 0)
                                                                           : qRgb(255, 255, 255);
            }
        }
    }
}

QRgb WorkPicture::samplePoint(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        return 0xFFFFFF;
    }
    // The mask drops the alpha byte, which is 0xFF in RGB32, so that black reads as 0 and not
    // 0xFF000000.
    return image_.pixel(x, y) & 0xFFFFFF;
}

void WorkPicture::setPicture(const QImage& picture) {
    background_ = surfaceBackground();
    QImage surface(picture.size(), QImage::Format_RGB32);
    surface.fill(background_);
    // Fully transparent points may hold black colour values; painting over the background keeps
    // them from reading as ink.
    if (picture.hasAlphaChannel()) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, picture);
    } else {
        surface = picture.convertToFormat(QImage::Format_RGB32);
    }
    image_ = surface;
}

} // namespace mokorin
