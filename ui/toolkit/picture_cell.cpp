#include "ui/toolkit/picture_cell.h"

#include "ui/toolkit/crisp_dots.h"

#include <QMouseEvent>
#include <QPainter>

namespace mokorin::ui {

PictureCell::PictureCell(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void PictureCell::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureCell::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    const QRect inside = contentsRect();
    const int dot =
        fittingDot(inside.size(), picture_.size(), painter.device()->devicePixelRatio());
    if (dot < 1) {
        // A picture larger than the cell even at one device pixel a point.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(inside, picture_);
        return;
    }
    // Whole device pixels per point, on white where the cell is left over.
    painter.fillRect(inside, Qt::white);
    drawDots(painter, inside, picture_, dot);
}

void PictureCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace mokorin::ui
