#include "ui/toolkit/picture_cell.h"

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
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(contentsRect(), picture_);
}

void PictureCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace mokorin::ui
