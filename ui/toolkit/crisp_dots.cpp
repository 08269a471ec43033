/*
 * Enlarges small pictures by a whole number of device pixels per dot, so that dots stay equal in
 * size at fractional ratios. deviceDot or fittingDot turns logical sizes into a dot size, and
 * enlargeDots or a DotDrawing makes the picture for it. Pixmaps, icons and direct painting then
 * centre that picture without scaling it again.
 */
#include "ui/toolkit/crisp_dots.h"

#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mokorin::ui {

namespace {

// Ratios such as 1.25 arrive as 1.2499999; a dot must not lose a pixel to that.
constexpr qreal Slack = 1e-6;

// At ratio 1.5, 7 device pixels start at logical 5, which is 7.5 and fails, then 6, which is 9:
// the result is 9. crispPixmap fills the difference with transparent pixels.
int wholeLogical(int device, qreal dpr) {
    // The smallest whole logical size at least `device` device pixels that
    // is also a whole number of device pixels; `device` itself if none is
    // near.
    for (int logical = static_cast<int>(std::ceil(device / dpr - Slack)), tries = 0; tries < 8;
         ++logical, ++tries) {
        const qreal exact = logical * dpr;
        if (std::abs(exact - std::round(exact)) < Slack) {
            return static_cast<int>(std::round(exact));
        }
    }
    return device;
}

// Asks draw_ for a new picture at the dot size of each ratio instead of scaling a stored one. Mode
// and state do not change the picture.
class DotIconEngine : public QIconEngine {
  public:
    DotIconEngine(DotDrawing draw, qreal logicalDot)
        : draw_(std::move(draw)), logicalDot_(logicalDot) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels: QIcon::pixmap multiplies the logical size
    // by the ratio before it asks.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        if (size.isEmpty()) {
            return {};
        }
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        int dot = deviceDot(logicalDot_, scale);
        QImage picture = draw_(dot);
        // Shrinks the dot until the picture fits; at one pixel per dot, a picture still too large
        // is centred and cut at the edges.
        while (dot > 1 && (picture.width() > size.width() || picture.height() > size.height())) {
            picture = draw_(--dot);
        }
        {
            QPainter p(&pixmap);
            p.drawImage(QPoint((size.width() - picture.width()) / 2,
                               (size.height() - picture.height()) / 2),
                        picture);
        }
        // Set after painting: until then the pixmap has ratio 1, so the offsets above count device
        // pixels.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device()->devicePixelRatio();
        const QPixmap drawn =
            scaledPixmap(QSize(static_cast<int>(std::floor(rect.width() * dpr + Slack)),
                               static_cast<int>(std::floor(rect.height() * dpr + Slack))),
                         mode, state, dpr);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    QIconEngine* clone() const override { return new DotIconEngine(draw_, logicalDot_); }
    QString key() const override { return QStringLiteral("mokorin-dots"); }

  private:
    DotDrawing draw_;
    qreal logicalDot_;
};

} // namespace

int deviceDot(qreal logicalDot, qreal dpr) {
    return std::max(1, static_cast<int>(std::floor(logicalDot * dpr + Slack)));
}

// The largest dot, in device pixels, that fits both ways: a space of 100 x 50 at ratio 1.5 for 32
// x 32 dots gives 150/32 and 75/32, so 2. The result is 0 when not even one pixel per dot fits.
int fittingDot(QSizeF space, QSize dots, qreal dpr) {
    if (dots.isEmpty()) {
        return 0;
    }
    const qreal across = std::floor(space.width() * dpr + Slack) / dots.width();
    const qreal down = std::floor(space.height() * dpr + Slack) / dots.height();
    return static_cast<int>(std::floor(std::min(across, down)));
}

QImage enlargeDots(const QImage& dots, int dot) {
    if (dot == 1) {
        return dots;
    }
    // One 32-bit value per pixel, which the QRgb pointers below rely on.
    const QImage source = dots.convertToFormat(QImage::Format_ARGB32);
    QImage big(source.width() * dot, source.height() * dot, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(big.scanLine(y * dot));
        for (int x = 0; x < source.width(); ++x) {
            std::fill(out + x * dot, out + (x + 1) * dot, in[x]);
        }
        for (int r = 1; r < dot; ++r) {
            std::copy_n(out, big.width(), reinterpret_cast<QRgb*>(big.scanLine(y * dot + r)));
        }
    }
    return big;
}

QPixmap crispPixmap(const QImage& dots, qreal logicalDot, qreal dpr) {
    const QImage picture = enlargeDots(dots, deviceDot(logicalDot, dpr));
    const QSize padded(wholeLogical(picture.width(), dpr), wholeLogical(picture.height(), dpr));
    QPixmap pixmap(padded);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.drawImage(QPoint((padded.width() - picture.width()) / 2,
                           (padded.height() - picture.height()) / 2),
                    picture);
    }
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

void drawDots(QPainter& painter, const QRectF& space, const QImage& dots, int dot) {
    const qreal dpr = painter.device()->devicePixelRatio();
    const QImage picture = enlargeDots(dots, dot);
    painter.save();
    // In device pixels from here, so the picture is placed once, unscaled.
    painter.scale(1 / dpr, 1 / dpr);
    // With a space 20 wide starting at 10 and ratio 1.5, a picture of 24 starts at 15 + (30 - 24)
    // / 2 = 18; floor keeps the start on a whole device pixel.
    const QRectF device(space.topLeft() * dpr, space.size() * dpr);
    painter.drawImage(
        QPoint(
            static_cast<int>(std::floor(device.left() + (device.width() - picture.width()) / 2)),
            static_cast<int>(std::floor(device.top() + (device.height() - picture.height()) / 2))),
        picture);
    painter.restore();
}

QIcon crispIcon(DotDrawing draw, qreal logicalDot) {
    // The icon takes ownership of the engine.
    return QIcon(new DotIconEngine(std::move(draw), logicalDot));
}

} // namespace mokorin::ui
