/*
 * Shows one 16 x 16 frame as large dots and turns mouse and keyboard input into changes of it. A
 * press saves the frame in strokeBase_, moves extend path_, and applyStroke paints the whole path
 * again from that saved frame; moving a selection works the same way from selectionBase_.
 * strokeStarted goes out before the frame changes and strokeFinished after it, so a listener can
 * record one step per stroke. Dots are painted and hit in whole device pixels through
 * deviceDotRect, while the axes and the selection outline use logical pixels from dotRect.
 * Ctrl+wheel just asks for a zoom by signal; setZoom carries it out.
 */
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
constexpr int Margin = 2 * PaintGrid::HandleBand;

std::optional<StrokeTool> strokeTool(PaintGrid::Tool tool) {
    switch (tool) {
    case PaintGrid::Tool::Pen: return StrokeTool::Pen;
    case PaintGrid::Tool::Line: return StrokeTool::Line;
    case PaintGrid::Tool::Rect: return StrokeTool::Rect;
    case PaintGrid::Tool::FilledRect: return StrokeTool::FilledRect;
    case PaintGrid::Tool::Ellipse: return StrokeTool::Ellipse;
    case PaintGrid::Tool::FilledEllipse: return StrokeTool::FilledEllipse;
    case PaintGrid::Tool::Fill: return StrokeTool::Fill;
    case PaintGrid::Tool::Select: break;
    }
    return std::nullopt;
}

Dot dotOf(QPoint p) {
    return {p.x(), p.y()};
}

} // namespace

PaintGrid::PaintGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintGrid"));
    setMinimumSize(FrameSide * MinDot + 1 + Margin, FrameSide * MinDot + 1 + Margin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // Qt then leaves the background alone, so paintEvent must fill the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a button held too; hovered and the cursor shape over the axis handles
    // depend on that.
    setMouseTracking(true);
}

// While the grid is fitted, the hint assumes dots of 24, giving 384 + 1 + 20 = 405. setZoom takes
// its fixed size from here, so zoom_ has to be set first.
QSize PaintGrid::sizeHint() const {
    const int d = zoom_ > 0 ? zoom_ : 24;
    return {FrameSide * d + 1 + Margin, FrameSide * d + 1 + Margin};
}

void PaintGrid::setFrame(const FrameData& frame) {
    frame_ = frame;
    update();
    emit frameChanged();
}

void PaintGrid::setTool(Tool tool) {
    tool_ = tool;
}

void PaintGrid::setSymmetry(const Symmetry& symmetry) {
    options_.symmetry = symmetry;
    update();
}

void PaintGrid::setPattern(Pattern pattern) {
    options_.pattern = pattern;
}

bool PaintGrid::toolTakesPattern() const {
    const std::optional<StrokeTool> tool = strokeTool(tool_);
    return tool && takesPattern(*tool);
}

void PaintGrid::setPixelPerfect(bool on) {
    options_.pixelPerfect = on;
}

void PaintGrid::setUnderlay(const std::optional<FrameData>& underlay) {
    underlay_ = underlay;
    update();
}

void PaintGrid::setUnderlayStrength(int percent) {
    underlayStrength_ = std::clamp(percent, 0, 100);
    update();
}

void PaintGrid::setZoom(int dot) {
    zoom_ = dot;
    if (zoom_ > 0) {
        // This sets minimum and maximum size alike, so going back to a fitted grid has to lift
        // both again.
        setFixedSize(sizeHint());
    } else {
        setMinimumSize(FrameSide * MinDot + 1 + Margin, FrameSide * MinDot + 1 + Margin);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    update();
    // Needed besides resizeEvent, since a new zoom need not change the widget's size.
    noteDotSize();
}

void PaintGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    noteDotSize(); // a fitted grid's dots follow its size
}

// shownDot_ starts at 0 and a dot is at least 1, so the first call announces a size; later calls
// stay silent until the value differs.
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
    // The shorter side decides: 500 x 405 gives (405 - 1 - 20) / 16 = 24. At least 1, because
    // dragAxis divides by it.
    return std::max(1, (std::min(width(), height()) - 1 - Margin) / FrameSide);
}

int PaintGrid::deviceDot() const {
    // Whole device pixels per dot, so no dot is a pixel wider than another.
    const qreal dpr = devicePixelRatioF();
    if (zoom_ > 0) {
        return ui::deviceDot(zoom_, dpr);
    }
    // Room for the last grid line after the last dot, and for the handles.
    const auto side = static_cast<int>(std::floor(std::min(width(), height()) * dpr)) -
                      ui::deviceDot(1, dpr) - static_cast<int>(std::floor(Margin * dpr));
    return std::max(1, side / FrameSide);
}

// Centres the grid in the widget, in device pixels. With a ratio of 1, a width of 405 and dots of
// 24, left is (405 - 384) / 2 = 10, which leaves the handle band free. The max keeps the first dot
// at 0 when the widget is too small for the grid.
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

QRect PaintGrid::dotsRect() const {
    return dotRect(0, 0).united(dotRect(FrameSide - 1, FrameSide - 1));
}

// Works backwards from deviceDotRect, so the dot hit is the dot painted there: with a ratio of 1
// and dots of 24 starting at x = 10, position 100 gives floor(90 / 24) = 3.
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
    // Strength scales the distance from white: at 50 percent 170 becomes 255 - 85 * 50 / 100 =
    // 213, and at 0 it becomes 255.
    const auto towardWhite = [this](int c) { return 255 - (255 - c) * underlayStrength_ / 100; };
    const QColor faint(towardWhite(170), towardWhite(190), towardWhite(235));
    // Dots and grid lines in device pixels, each dot the same whole number.
    const qreal dpr = devicePixelRatioF();
    const QRect exposed =
        QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr)
            .toAlignedRect();
    p.save();
    // Undoes the painter's own scaling, so one unit is one device pixel until the restore below.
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
        // 17 lines for 16 dots. The last ones lie just past the dots, and the extra line width in
        // each length fills the corner where they meet.
        for (int i = 0; i <= FrameSide; ++i) {
            p.fillRect(all.left() + i * d, all.top(), line, all.height() + line, grey);
            p.fillRect(all.left(), all.top() + i * d, all.width() + line, line, grey);
        }
    }
    // From here on coordinates are logical pixels, as dotRect gives them.
    p.restore();
    if (!selection_.isEmpty()) {
        const QRect r = dotRect(selection_.left(), selection_.top())
                            .united(dotRect(selection_.right(), selection_.bottom()));
        p.setPen(QPen(QColor(30, 110, 230), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    paintAxes(p);
    if (hasFocus()) {
        p.setPen(QPen(QColor(220, 40, 40), 2));
        p.drawRect(dotRect(cursor_.x(), cursor_.y()).adjusted(1, 1, -1, -1));
    }
}

void PaintGrid::mousePressEvent(QMouseEvent* event) {
    if (painting_ || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        return;
    }
    if (event->button() == Qt::LeftButton) {
        draggedAxis_ = handleAt(event->position());
        if (draggedAxis_ != Axis::None) {
            return;
        }
    }
    painting_ = true;
    // Left gives black while blackFirst_ is true; once swapped, left compares true with false and
    // gives white, and right gives black.
    black_ = (event->button() == Qt::LeftButton) == blackFirst_;
    strokeBase_ = frame_;
    start_ = last_ = cursor_ = dotAt(event->position());
    if (tool_ == Tool::Select) {
        // A press inside the selection moves it, which changes the frame and so counts as a
        // stroke. A press elsewhere starts a new selection of one dot and sends no strokeStarted.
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
    options_.held = (event->modifiers() & Qt::ShiftModifier) != 0;
    // The path holds the pressed dot before any move, so a plain click already paints.
    path_ = {dotOf(start_)};
    applyStroke();
}

// Painting from strokeBase_ rather than frame_ lets a line or box shrink while it is dragged:
// nothing of the earlier preview stays behind. With Select there is no stroke tool and nothing
// happens.
void PaintGrid::applyStroke() {
    if (const std::optional<StrokeTool> tool = strokeTool(tool_)) {
        frame_ = paintStroke(strokeBase_, *tool, path_, black_, options_);
        update();
        emit frameChanged();
    }
}

// Runs on each mouse move of a stroke as well as on the Shift key, so an unchanged state returns
// before any painting. For Pen, Fill and Select the flag is stored without a repaint.
void PaintGrid::holdShapes(bool held) {
    if (!painting_ || options_.held == held) {
        return;
    }
    options_.held = held;
    if (tool_ != Tool::Pen && tool_ != Tool::Fill && tool_ != Tool::Select) {
        applyStroke(); // Shift pressed or let go mid-drag shows at once
    }
}

// `by` counts from where the move began, not from the last step, because the frame and
// selectionBase_ are both the saved ones. Dots covered on the way therefore come back as the
// selection moves on.
void PaintGrid::moveSelectionBy(QPoint by) {
    frame_ = strokeBase_;
    selection_ = moveDots(frame_, selectionBase_, by);
    update();
    emit frameChanged();
}

void PaintGrid::mouseMoveEvent(QMouseEvent* event) {
    if (draggedAxis_ != Axis::None) {
        dragAxis(event->position());
        return;
    }
    const QPoint dot = dotAt(event->position());
    if (!painting_) {
        const Axis handle = handleAt(event->position());
        setCursor(handle == Axis::Vertical     ? Qt::SizeHorCursor
                  : handle == Axis::Horizontal ? Qt::SizeVerCursor
                                               : Qt::CrossCursor);
        // dotAt clamps into the grid, so leaving the widget has to be tested on the position
        // itself.
        emit hovered(rect().contains(event->position().toPoint()) ? dot : QPoint(-1, -1));
        return;
    }
    emit hovered(dot);
    // Comes before the check for an unchanged dot, so that Shift takes effect even while the
    // pointer stays on one dot.
    holdShapes((event->modifiers() & Qt::ShiftModifier) != 0);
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
    if (tool_ == Tool::Pen) {
        // Every dot between two pointer positions, however far apart.
        const std::vector<Dot> between = lineDots(dotOf(last_), dotOf(dot));
        // The line starts at last_, which the path already ends with, so its first dot is skipped.
        path_.insert(path_.end(), between.begin() + 1, between.end());
    } else {
        path_ = {dotOf(start_), dotOf(dot)};
    }
    last_ = dot;
    applyStroke();
}

void PaintGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (draggedAxis_ != Axis::None && event->button() == Qt::LeftButton) {
        draggedAxis_ = Axis::None;
        return;
    }
    // Comparing black_ with blackFirst_ gives back the button that began the stroke: with
    // blackFirst_ false and black_ true the result is false, so the right button ends it.
    // Releasing the other one does nothing.
    if (!painting_ ||
        event->button() != ((black_ == blackFirst_) ? Qt::LeftButton : Qt::RightButton)) {
        return;
    }
    painting_ = false;
    path_.clear();
    // Otherwise a later Space stroke, which copies options_, would inherit Shift.
    options_.held = false;
    // No strokeStarted was sent for a new selection, so no strokeFinished may follow.
    if (tool_ == Tool::Select && !movingSelection_) {
        return; // a selection is no drawing
    }
    movingSelection_ = false;
    emit strokeFinished();
}

int PaintGrid::axisPosition(Axis axis) const {
    // In half dots: 15 is the line between dots 7 and 8, 14 the middle of dot 7.
    const int half = axis == Axis::Vertical ? options_.symmetry.axisX2 : options_.symmetry.axisY2;
    // Rounds up to the dot that carries the axis: 15 gives dot 8, whose left or top edge is used,
    // and 14 gives dot 7, whose centre is used.
    const int dot = (half + 1) / 2;
    const QRect r = axis == Axis::Vertical ? dotRect(dot, 0) : dotRect(0, dot);
    const bool between = half % 2 == 1;
    if (axis == Axis::Vertical) {
        return between ? r.left() : r.center().x();
    }
    return between ? r.top() : r.center().y();
}

// The vertical axis is caught above or below the dots, the horizontal one to their left or right.
// The corners lie in both bands and match neither, and an axis that is switched off cannot be
// caught.
PaintGrid::Axis PaintGrid::handleAt(QPointF position) const {
    const QRect all = dotsRect();
    const double x = position.x();
    const double y = position.y();
    const bool inTopBand = y < all.top() || y > all.bottom() + 1;
    const bool inSideBand = x < all.left() || x > all.right() + 1;
    if (options_.symmetry.leftRight && inTopBand && !inSideBand &&
        std::abs(x - axisPosition(Axis::Vertical)) <= HandleBand) {
        return Axis::Vertical;
    }
    if (options_.symmetry.topBottom && inSideBand && !inTopBand &&
        std::abs(y - axisPosition(Axis::Horizontal)) <= HandleBand) {
        return Axis::Horizontal;
    }
    return Axis::None;
}

void PaintGrid::dragAxis(QPointF position) {
    const QPointF origin = dotRect(0, 0).topLeft();
    const double d = dotSize();
    const auto halfDots = [d](double offset) {
        // The reverse of axisPosition: the line after 8 dots gives 2 * 8 - 1 = 15, and the middle
        // of dot 7, at 7.5 dots, gives 15 - 1 = 14. The clamp to 0..30 keeps the axis between the
        // middles of the first and the last dot.
        return std::clamp(static_cast<int>(std::lround(2 * offset / d)) - 1, 0,
                          2 * (FrameSide - 1));
    };
    Symmetry s = options_.symmetry;
    if (draggedAxis_ == Axis::Vertical) {
        s.axisX2 = halfDots(position.x() - origin.x());
    } else {
        s.axisY2 = halfDots(position.y() - origin.y());
    }
    if (s.axisX2 != options_.symmetry.axisX2 || s.axisY2 != options_.symmetry.axisY2) {
        setSymmetry(s);
        emit symmetryChanged(s);
    }
}

void PaintGrid::paintAxes(QPainter& p) const {
    const QRect all = dotsRect();
    const QColor colour(210, 40, 150);
    const int h = HandleBand - 2;
    p.setRenderHint(QPainter::Antialiasing, true);
    if (options_.symmetry.leftRight) {
        const int x = axisPosition(Axis::Vertical);
        p.fillRect(QRect(x - 1, all.top(), 2, all.height() + 1), colour);
        // The handles: triangles in the margin pointing at the axis.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(
            QPolygon({{x - h, all.top() - h - 1}, {x + h, all.top() - h - 1}, {x, all.top() - 1}}));
        p.drawPolygon(QPolygon(
            {{x - h, all.bottom() + h + 2}, {x + h, all.bottom() + h + 2}, {x, all.bottom() + 2}}));
    }
    if (options_.symmetry.topBottom) {
        const int y = axisPosition(Axis::Horizontal);
        p.fillRect(QRect(all.left(), y - 1, all.width() + 1, 2), colour);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygon(
            {{all.left() - h - 1, y - h}, {all.left() - h - 1, y + h}, {all.left() - 1, y}}));
        p.drawPolygon(QPolygon(
            {{all.right() + h + 2, y - h}, {all.right() + h + 2, y + h}, {all.right() + 2, y}}));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PaintGrid::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int dy = event->angleDelta().y();
        if (dy != 0) {
            emit zoomRequested(dy > 0 ? 1 : -1, event->position());
        }
        // Accepted even without a vertical delta, so that a Ctrl+wheel event is not passed on to
        // scroll the parent.
        event->accept();
        return;
    }
    event->ignore(); // the scroll area scrolls
}

void PaintGrid::leaveEvent(QEvent*) {
    emit hovered(QPoint(-1, -1));
}

void PaintGrid::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) {
        holdShapes(false);
    }
    QWidget::keyReleaseEvent(event);
}

void PaintGrid::keyPressEvent(QKeyEvent* event) {
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Shift: holdShapes(true); return;
    case Qt::Key_Left: by = {-1, 0}; break;
    case Qt::Key_Right: by = {1, 0}; break;
    case Qt::Key_Up: by = {0, -1}; break;
    case Qt::Key_Down: by = {0, 1}; break;
    case Qt::Key_Space:
        if (!painting_) {
            emit strokeStarted(frame_);
            StrokeOptions single = options_;
            // A pattern could leave the toggled dot out, so it is painted solid. Symmetry stays in
            // the copy, so the mirrored dots get the same colour as the cursor dot.
            single.pattern = Pattern::Solid;
            frame_ = paintStroke(frame_, StrokeTool::Pen, {dotOf(cursor_)},
                                 !frameDot(frame_, cursor_.x(), cursor_.y()), single);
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
        // The bases are taken afresh at each press, so the offset is a single step and each press
        // sends its own started and finished pair.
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
