#include "ui/paint_grid.h"

#include "frames/frame_selection.h"
#include "ui/toolkit/crisp_dots.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mokorin::ui {

namespace {

// Dots are never drawn smaller than this while the grid fits its widget.
constexpr int MinDot = 16;

} // namespace

PaintGrid::PaintGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintGrid"));
    setMinimumSize(FrameSide * MinDot + 1, FrameSide * MinDot + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

QSize PaintGrid::sizeHint() const {
    const int d = zoom_ > 0 ? zoom_ : 24;
    return {FrameSide * d + 1, FrameSide * d + 1};
}

void PaintGrid::setFrame(const FrameData& frame) {
    frame_ = frame;
    update();
    emit frameChanged();
}

void PaintGrid::setTool(Tool tool) {
    tool_ = tool;
}

void PaintGrid::setUnderlay(const std::optional<FrameData>& underlay) {
    underlay_ = underlay;
    update();
}

void PaintGrid::setZoom(int dot) {
    zoom_ = dot;
    if (zoom_ > 0) {
        setFixedSize(sizeHint());
    } else {
        setMinimumSize(FrameSide * MinDot + 1, FrameSide * MinDot + 1);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    update();
    noteDotSize();
}

void PaintGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    noteDotSize(); // a fitted grid's dots follow its size
}

void PaintGrid::noteDotSize() {
    if (const int dot = dotSize(); dot != shownDot_) {
        shownDot_ = dot;
        emit dotSizeChanged(dot);
    }
}

void PaintGrid::setGridLines(bool shown) {
    gridLines_ = shown;
    update();
}

void PaintGrid::setSelection(const QRect& dots) {
    selection_ = clampToFrame(dots);
    update();
}

int PaintGrid::dotSize() const {
    if (zoom_ > 0) {
        return zoom_;
    }
    return std::max(1, (std::min(width(), height()) - 1) / FrameSide);
}

int PaintGrid::deviceDot() const {
    // Whole device pixels per dot, so no dot is a pixel wider than another.
    const qreal dpr = devicePixelRatioF();
    if (zoom_ > 0) {
        return ui::deviceDot(zoom_, dpr);
    }
    // Room for the last grid line after the last dot.
    const auto side =
        static_cast<int>(std::floor(std::min(width(), height()) * dpr)) - ui::deviceDot(1, dpr);
    return std::max(1, side / FrameSide);
}

QRect PaintGrid::deviceDotRect(int x, int y) const {
    const qreal dpr = devicePixelRatioF();
    const int d = deviceDot();
    const int left = std::max(0, (static_cast<int>(std::floor(width() * dpr)) - d * FrameSide) / 2);
    const int top = std::max(0, (static_cast<int>(std::floor(height() * dpr)) - d * FrameSide) / 2);
    return {left + x * d, top + y * d, d, d};
}

QRect PaintGrid::dotRect(int x, int y) const {
    const QRect r = deviceDotRect(x, y);
    const qreal dpr = devicePixelRatioF();
    return QRectF(QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
}

QPoint PaintGrid::dotAt(QPointF position) const {
    const qreal dpr = devicePixelRatioF();
    const int d = deviceDot();
    const QPoint origin = deviceDotRect(0, 0).topLeft();
    // Outside the grid a stroke goes on along its edge.
    const auto dot = [d](double v) { return static_cast<int>(std::floor(v / d)); };
    return clampToFrame(
        QPoint(dot(position.x() * dpr - origin.x()), dot(position.y() * dpr - origin.y())));
}

void PaintGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    const QColor faint(170, 190, 235);
    // Dots and grid lines in device pixels, each dot the same whole number.
    const qreal dpr = devicePixelRatioF();
    const QRect exposed =
        QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr)
            .toAlignedRect();
    p.save();
    p.scale(1 / dpr, 1 / dpr);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            const QRect r = deviceDotRect(x, y);
            if (!exposed.intersects(r)) {
                continue;
            }
            QColor c = Qt::white;
            if (frameDot(frame_, x, y)) {
                c = Qt::black;
            } else if (underlay_ && frameDot(*underlay_, x, y)) {
                c = faint;
            }
            p.fillRect(r, c);
        }
    }
    if (gridLines_) {
        const QRect all = deviceDotRect(0, 0).united(deviceDotRect(FrameSide - 1, FrameSide - 1));
        const int d = deviceDot();
        const int line = ui::deviceDot(1, dpr);
        const QColor grey(200, 200, 200);
        for (int i = 0; i <= FrameSide; ++i) {
            p.fillRect(all.left() + i * d, all.top(), line, all.height() + line, grey);
            p.fillRect(all.left(), all.top() + i * d, all.width() + line, line, grey);
        }
    }
    p.restore();
    if (!selection_.isEmpty()) {
        const QRect r = dotRect(selection_.left(), selection_.top())
                            .united(dotRect(selection_.right(), selection_.bottom()));
        p.setPen(QPen(QColor(30, 110, 230), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
        p.setPen(QPen(QColor(220, 40, 40), 2));
        p.drawRect(dotRect(cursor_.x(), cursor_.y()).adjusted(1, 1, -1, -1));
    }
}

void PaintGrid::mousePressEvent(QMouseEvent* event) {
    if (painting_ || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        return;
    }
    painting_ = true;
    black_ = (event->button() == Qt::LeftButton) == blackFirst_;
    strokeBase_ = frame_;
    start_ = last_ = cursor_ = dotAt(event->position());
    if (tool_ == Tool::Select) {
        movingSelection_ = selection_.contains(start_);
        if (movingSelection_) {
            selectionBase_ = selection_;
            emit strokeStarted(strokeBase_);
        } else {
            setSelection(QRect(start_, start_));
        }
        return;
    }
    emit strokeStarted(strokeBase_);
    if (tool_ == Tool::Fill) {
        floodFill(frame_, start_.x(), start_.y(), black_);
    } else {
        applyShape(start_);
    }
    update();
    emit frameChanged();
}

void PaintGrid::applyShape(QPoint to) {
    switch (tool_) {
    case Tool::Pen:
        // Every dot between two mouse positions, however far apart they are.
        drawLine(frame_, last_.x(), last_.y(), to.x(), to.y(), black_);
        break;
    case Tool::Line: frame_ = dragShape(strokeBase_, DragShape::Line, start_, to, black_); break;
    case Tool::Rect: frame_ = dragShape(strokeBase_, DragShape::Rect, start_, to, black_); break;
    case Tool::FilledRect:
        frame_ = dragShape(strokeBase_, DragShape::FilledRect, start_, to, black_);
        break;
    case Tool::Fill:
    case Tool::Select: break;
    }
    last_ = to;
}

void PaintGrid::moveSelectionBy(QPoint by) {
    frame_ = strokeBase_;
    selection_ = moveDots(frame_, selectionBase_, by);
    update();
    emit frameChanged();
}

void PaintGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint dot = dotAt(event->position());
    if (!painting_) {
        emit hovered(rect().contains(event->position().toPoint()) ? dot : QPoint(-1, -1));
        return;
    }
    emit hovered(dot);
    if (tool_ == Tool::Fill || dot == last_) {
        return;
    }
    cursor_ = dot;
    if (tool_ == Tool::Select) {
        last_ = dot;
        if (movingSelection_) {
            moveSelectionBy(dot - start_);
        } else {
            setSelection(dragRect(start_, dot));
        }
        return;
    }
    applyShape(dot);
    update();
    emit frameChanged();
}

void PaintGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!painting_ ||
        event->button() != ((black_ == blackFirst_) ? Qt::LeftButton : Qt::RightButton)) {
        return;
    }
    painting_ = false;
    if (tool_ == Tool::Select && !movingSelection_) {
        return; // a selection is no drawing
    }
    movingSelection_ = false;
    emit strokeFinished();
}

void PaintGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int dy = event->angleDelta().y();
        if (dy != 0) {
            emit zoomRequested(dy > 0 ? 1 : -1, event->position());
        }
        event->accept();
        return;
    }
    event->ignore(); // the scroll area scrolls
}

void PaintGrid::leaveEvent(QEvent*) {
    emit hovered(QPoint(-1, -1));
}

void PaintGrid::keyPressEvent(QKeyEvent* event) {
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left: by = {-1, 0}; break;
    case Qt::Key_Right: by = {1, 0}; break;
    case Qt::Key_Up: by = {0, -1}; break;
    case Qt::Key_Down: by = {0, 1}; break;
    case Qt::Key_Space:
        if (!painting_) {
            emit strokeStarted(frame_);
            setFrameDot(frame_, cursor_.x(), cursor_.y(),
                        !frameDot(frame_, cursor_.x(), cursor_.y()));
            update();
            emit frameChanged();
            emit strokeFinished();
        }
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    if (!selection_.isEmpty() && !painting_) {
        // Arrows move the selected dots, each press one step.
        strokeBase_ = frame_;
        selectionBase_ = selection_;
        emit strokeStarted(strokeBase_);
        moveSelectionBy(by);
        emit strokeFinished();
        return;
    }
    cursor_ = clampToFrame(cursor_ + by);
    emit hovered(cursor_);
    update();
}

} // namespace mokorin::ui
