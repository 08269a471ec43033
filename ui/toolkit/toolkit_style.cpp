/*
 * Wraps the application's current style in a proxy that changes two things: the geometry of
 * SelectList drop-downs and the way group box frames are painted. Everything else passes through
 * to the base style. installToolkitStyle swaps the proxy in, after which Qt asks subControlRect
 * where a list's parts lie and drawPrimitive for each frame, whose picture is kept in the
 * application-wide QPixmapCache.
 */
#include "ui/toolkit/toolkit_style.h"

#include "ui/toolkit/select_list.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace mokorin::ui {

namespace {

constexpr int ArrowWidth = 13;
constexpr int TextIndent = 2;

class ToolkitStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        const QRect base = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox || !qobject_cast<const SelectList*>(widget)) {
            return base;
        }
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        // right() is the last pixel inside, hence the + 1: an arrow ending at 99 starts at 87 and
        // is 13 wide. max keeps a base arrow that is already slimmer.
        const int slimLeft = std::max(arrow.left(), arrow.right() - ArrowWidth + 1);
        switch (sub) {
        case SC_ComboBoxArrow: return base.adjusted(slimLeft - base.left(), 0, 0, 0);
        case SC_ComboBoxEditField: {
            const int frame = option->rect.left() + 1;
            QRect field = base;
            field.setLeft(std::min(base.left(), frame + TextIndent));
            // Ends just before the arrow, at 86 in that example, so text cannot run under it.
            field.setRight(slimLeft - 1);
            return field;
        }
        default: return base;
        }
    }

    // Fusion in this Qt loads its group box frame image from the resources
    // at every paint, a file-time lookup that reads the time zone: a third
    // of a pet step's repaint. The frame drawn once per size is kept
    // instead; it depends on nothing else the key leaves out.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox || !cacheGroupBoxFrames_ || option->rect.isEmpty()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QString key = QStringLiteral("mkc-groupbox-%1x%2@%3-%4-%5-%6-%7")
                                .arg(option->rect.width())
                                .arg(option->rect.height())
                                .arg(ratio)
                                .arg(option->fontMetrics.height())
                                .arg(box && box->title().isEmpty())
                                .arg(box && box->isCheckable())
                                .arg(option->palette.cacheKey());
        QPixmap frame;
        if (!QPixmapCache::find(key, &frame)) {
            frame = QPixmap((QSizeF(option->rect.size()) * ratio).toSize());
            frame.setDevicePixelRatio(ratio);
            frame.fill(Qt::transparent);
            QPainter p(&frame);
            // The key leaves out the position, so the frame is drawn from the pixmap's origin and
            // fits a box of that size anywhere.
            p.translate(-option->rect.topLeft());
            QProxyStyle::drawPrimitive(element, option, &p, widget);
            p.end();
            QPixmapCache::insert(key, frame);
        }
        painter->drawPixmap(option->rect.topLeft(), frame);
    }

    // Initialised after the QProxyStyle base, so baseStyle() can already be asked.
    bool cacheGroupBoxFrames_ =
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
};

} // namespace

void installToolkitStyle() {
    // A second call would otherwise wrap the proxy again.
    if (dynamic_cast<ToolkitStyle*>(QApplication::style())) {
        return;
    }
    // setStyle deletes the previous style, so the proxy gets its name and builds an instance of
    // its own.
    QApplication::setStyle(new ToolkitStyle(QApplication::style()->name()));
}

} // namespace mokorin::ui
