#include "frames/work_picture.h"

#include "frames/frame_layout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace mokorin {

QColor surfaceBackground() {
    QColor c = qGuiApp ? QGuiApplication::palette().color(QPalette::Active, QPalette::Button)
                       : QColor(0xEF, 0xEF, 0xEF);
    if ((c.rgb() & 0xFFFFFF) == 0) {
        c = QColor(1, 1, 1);
    }
    return c;
}

WorkPicture::WorkPicture() { reset(); }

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

QRgb WorkPicture::samplePoint(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) {
        return 0xFFFFFF;
    }
    return image_.pixel(x, y) & 0xFFFFFF;
}

void WorkPicture::setPicture(const QImage& picture) {
    background_ = surfaceBackground();
    QImage surface(picture.size(), QImage::Format_RGB32);
    surface.fill(background_);
    if (picture.hasAlphaChannel()) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, picture);
    } else {
        surface = picture.convertToFormat(QImage::Format_RGB32);
    }
    image_ = surface;
}

} // namespace mokorin
