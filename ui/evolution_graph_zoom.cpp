// The graph window's picture as the user moves about it: zoom by Ctrl+wheel
// and keys, fitting the whole, Tab through the pets, Esc.

#include "ui/evolution_graph_window.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mokorin::ui {

namespace {

// Tab and Shift+Tab walk the pets of the picture in reading order (the scene
// gives tab focus to widgets only); past the last one the focus leaves.
class NodeTabbing : public QObject {
  public:
    explicit NodeTabbing(QGraphicsView& view) : QObject(&view), view_(view) {
        view.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !view_.scene()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            return false;
        }
        std::vector<QGraphicsItem*> nodes;
        for (QGraphicsItem* item : view_.scene()->items()) {
            if (item->type() == PetNodeItem::Type &&
                (item->flags() & QGraphicsItem::ItemIsFocusable)) {
                nodes.push_back(item);
            }
        }
        std::sort(nodes.begin(), nodes.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
            return std::pair(a->pos().y(), a->pos().x()) < std::pair(b->pos().y(), b->pos().x());
        });
        const auto at = std::find(nodes.begin(), nodes.end(), view_.scene()->focusItem());
        qsizetype next = at == nodes.end() ? (back ? static_cast<qsizetype>(nodes.size()) - 1 : 0)
                                           : (at - nodes.begin()) + (back ? -1 : 1);
        if (next < 0 || next >= static_cast<qsizetype>(nodes.size())) {
            view_.scene()->clearFocus();
            return false; // on to the next control
        }
        nodes[static_cast<std::size_t>(next)]->setFocus(back ? Qt::BacktabFocusReason
                                                             : Qt::TabFocusReason);
        return true;
    }

  private:
    QGraphicsView& view_;
};

// Ctrl+wheel zooms about the pointer; the wheel alone scrolls as ever.
class WheelZoom : public QObject {
  public:
    WheelZoom(QGraphicsView& view, std::function<void(qreal, QPoint)> zoom)
        : QObject(&view), zoom_(std::move(zoom)) {
        view.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier)) {
            return false;
        }
        // A notch is 120; a touchpad sends parts of one.
        const qreal notches = wheel->angleDelta().y() / 120.0;
        if (notches != 0) {
            zoom_(std::pow(ZoomStep, notches), wheel->position().toPoint());
        }
        return true;
    }
    static constexpr qreal ZoomStep = 1.25;

  private:
    std::function<void(qreal, QPoint)> zoom_;
};

// From a 500-pet web seen whole to a pet's picture eight times over.
constexpr qreal MinZoom = 0.02;
constexpr qreal MaxZoom = 8;

} // namespace

void EvolutionGraphWindow::addViewControls() {
    new NodeTabbing(*view_);
    new WheelZoom(*view_, [this](qreal factor, QPoint at) { zoomAt(factor, at); });
}

qreal EvolutionGraphWindow::zoom() const {
    return view_->transform().m11();
}

void EvolutionGraphWindow::zoomAt(qreal factor, QPoint at) {
    const qreal from = zoom();
    const qreal to = std::clamp(from * factor, MinZoom, MaxZoom);
    if (qFuzzyCompare(to, from)) {
        return;
    }
    const QPointF held = view_->mapToScene(at);
    view_->setTransform(QTransform::fromScale(to, to));
    // Scrolled so that `held` is under `at` again, as far as the picture
    // reaches past the view.
    const QPoint off = view_->mapFromScene(held) - at;
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value() + off.x());
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + off.y());
}

void EvolutionGraphWindow::fitAll() {
    const QRectF all = scene_->sceneRect();
    const QSize room = view_->viewport()->size();
    if (all.isEmpty() || room.isEmpty()) {
        return;
    }
    const qreal scale = std::clamp(
        std::min({room.width() / all.width(), room.height() / all.height(), 1.0}), MinZoom, 1.0);
    view_->setTransform(QTransform::fromScale(scale, scale));
    view_->centerOn(all.center());
}

void EvolutionGraphWindow::keyPressEvent(QKeyEvent* event) {
    // As the close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    // Read here rather than as shortcuts: Ctrl++ comes with Shift on many
    // keyboards, and from the keypad, and neither must count as another key.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::ControlModifier && stack_->currentWidget() == view_) {
        const QPoint middle = view_->viewport()->rect().center();
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomAt(WheelZoom::ZoomStep, middle); return;
        case Qt::Key_Minus: zoomAt(1 / WheelZoom::ZoomStep, middle); return;
        case Qt::Key_0: fitAll(); return;
        default: break;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace mokorin::ui
