#include "ui/toolkit/caption_fit.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace mokorin::ui {

namespace {

QList<const QWidget*> siblingsOf(const QWidget* widget) {
    QList<const QWidget*> siblings;
    if (const QWidget* parent = widget->parentWidget()) {
        for (const QObject* child : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (sibling && sibling != widget && !sibling->isWindow()) {
                siblings << sibling;
            }
        }
    }
    return siblings;
}

// The span [left, right) of the parent that the siblings beside rows
// [top, bottom) leave free around `widget`.
std::pair<int, int> freeSpan(const QWidget* widget, int top, int bottom) {
    const QWidget* parent = widget->parentWidget();
    int left = 0;
    int right = parent ? parent->width() : widget->geometry().right() + 1;
    const int centre = widget->geometry().center().x();
    for (const QWidget* sibling : siblingsOf(widget)) {
        const QRect g = sibling->geometry();
        if (g.bottom() < top || g.top() >= bottom) {
            continue;
        }
        if (g.center().x() >= centre) {
            right = std::min(right, g.left());
        } else {
            left = std::max(left, g.right() + 1);
        }
    }
    return {left, right};
}

// The caption as the label draws it when placed at `place`.
QRect drawnCaption(const QLabel* label, const QRect& place) {
    const QRect inner = QRect(QPoint(), place.size()).marginsRemoved(label->contentsMargins());
    const int flags = static_cast<int>(label->alignment()) |
                      (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
    return label->fontMetrics()
        .boundingRect(inner, flags, label->text())
        .translated(place.topLeft());
}

// Captions as drawn where their labels are now, each measured once while a
// window's captions are fitted: laying out a caption is the costly part.
class DrawnCaptions {
  public:
    QRect of(const QLabel* label) {
        auto at = drawn_.find(label);
        if (at == drawn_.end()) {
            at = drawn_.insert(label, drawnCaption(label, label->geometry()));
        }
        return *at;
    }
    void moved(const QLabel* label) { drawn_.remove(label); }

  private:
    QHash<const QLabel*, QRect> drawn_;
};

// What the siblings of `label` cover: a label without a background covers
// only its own caption.
QList<QRect> coveredBeside(const QLabel* label, DrawnCaptions& drawn) {
    QList<QRect> covered;
    for (const QWidget* sibling : siblingsOf(label)) {
        const auto* other = qobject_cast<const QLabel*>(sibling);
        covered << (other && !other->autoFillBackground() ? drawn.of(other) : sibling->geometry());
    }
    return covered;
}

// Shown whole: inside the label and its parent, and under no sibling.
bool showsWhole(const QLabel* label, const QRect& place, const QList<QRect>& covered) {
    const QRect drawn = drawnCaption(label, place);
    if (!place.contains(drawn) ||
        (label->parentWidget() && !label->parentWidget()->rect().contains(drawn))) {
        return false;
    }
    return std::none_of(covered.begin(), covered.end(),
                        [&](const QRect& rect) { return rect.intersects(drawn); });
}

void fitOne(QLabel* label, DrawnCaptions& drawn) {
    const QRect place = label->geometry();
    const QList<QRect> covered = coveredBeside(label, drawn);
    if (showsWhole(label, place, covered)) {
        return;
    }
    // A wrapped caption gets as many lines as its place was drawn for.
    const int lineSpacing = label->fontMetrics().lineSpacing();
    const long lines =
        label->wordWrap() ? std::max(1L, std::lround(place.height() / double(lineSpacing))) : 1;
    const QMargins margins = label->contentsMargins();
    const int depth = std::max(place.height(), static_cast<int>(lines) * lineSpacing +
                                                   margins.top() + margins.bottom());
    const int top = std::max(place.top(), drawn.of(label).top());
    const auto [left, right] = freeSpan(label, top, top + static_cast<int>(lines) * lineSpacing);
    const bool centred = (label->alignment() & Qt::AlignHCenter) != 0;
    const int room = centred ? right - left : right - place.left();
    // The narrowest place, from the label's own width on, that shows the
    // caption whole; a centred one keeps its centre unless a sibling is in
    // the way. A caption no place shows whole stays as placed.
    for (int width = place.width(); width <= std::max(room, place.width()); ++width) {
        QRect shown(place.left(), place.top(), width, depth);
        if (centred) {
            shown.moveLeft(place.left() + (place.width() - width) / 2);
            if (showsWhole(label, shown, covered)) {
                label->setGeometry(shown);
                drawn.moved(label);
                return;
            }
            shown.moveLeft(std::clamp(shown.left(), left, std::max(left, right - width)));
        }
        if (showsWhole(label, shown, covered)) {
            label->setGeometry(shown);
            drawn.moved(label);
            return;
        }
    }
}

} // namespace

void fitCaption(QLabel* label) {
    DrawnCaptions drawn;
    fitOne(label, drawn);
}

void fitCaptions(const QList<QLabel*>& labels) {
    DrawnCaptions drawn;
    for (QLabel* label : labels) {
        fitOne(label, drawn);
    }
}

void fitCheckBox(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, box);
    // A pixel of room above and below, as a box a line of text high has.
    const int height = std::max(indicator, box->fontMetrics().height()) + 2;
    const int width = box->sizeHint().width();
    if (width <= box->width() && height <= box->height()) {
        return;
    }
    const QRect place = box->geometry();
    const int right = freeSpan(box, place.top(), place.top() + height).second;
    box->setGeometry(place.left(), place.top(),
                     std::max(place.width(), std::min(width, right - place.left())),
                     std::max(place.height(), height));
}

} // namespace mokorin::ui
