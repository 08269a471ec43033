/*
 * Draws the mark for a problem's severity and writes the text that lists problems. The marks
 * differ in shape as well as colour: a filled disc, a triangle and a ring. paintProblemMark()
 * draws on any painter, and problemMarkPixmap() uses it to make pixmaps that are kept for later
 * calls.
 */
#include "ui/problem_mark.h"

#include "io/problem_text.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <tuple>

namespace mokorin::ui {

namespace {
// More lines than this make a tooltip taller than the tile it explains.
constexpr std::size_t MostLines = 5;
} // namespace

QColor severityColor(Severity severity) {
    switch (severity) {
    case Severity::Error: return {0xD0, 0x20, 0x20};
    case Severity::Warning: return {0xE0, 0x80, 0x00};
    case Severity::Notice: break;
    }
    return {0x20, 0x68, 0xC8};
}

void paintProblemMark(QPainter& painter, const QRectF& box, Severity severity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = severityColor(severity);
    const qreal side = std::min(box.width(), box.height());
    // The largest square centred in the box: a box 20 wide and 10 high gives side 10, starting 5
    // from the left, so the shapes are not stretched.
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    switch (severity) {
    case Severity::Error:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(square);
        break;
    case Severity::Warning: {
        QPainterPath triangle;
        triangle.moveTo(square.center().x(), square.top());
        triangle.lineTo(square.bottomRight());
        triangle.lineTo(square.bottomLeft());
        triangle.closeSubpath();
        painter.fillPath(triangle, color);
        break;
    }
    case Severity::Notice: {
        const qreal pen = std::max<qreal>(1.5, side / 5);
        painter.setPen(QPen(color, pen));
        painter.setBrush(Qt::NoBrush);
        // A pen draws half its width to each side of the line. With side 20 the pen is 4, and
        // moving the ring in by 2 keeps its outer edge on the square.
        painter.drawEllipse(square.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        break;
    }
    }
    painter.restore();
}

QPixmap problemMarkPixmap(Severity severity, int side) {
    // Part of the key, so a screen with another ratio gets its own pixmap, not a scaled one.
    const qreal ratio = qApp->devicePixelRatio();
    static std::map<std::tuple<Severity, int, qreal>, QPixmap> made;
    // operator[] inserts a null pixmap for a new key, which the test below takes as not drawn yet.
    QPixmap& pixmap = made[{severity, side, ratio}];
    if (pixmap.isNull()) {
        // Side 16 at ratio 2 makes 32 by 32 device pixels, while the painter still works in 16 by
        // 16 units.
        pixmap = QPixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintProblemMark(p, QRectF(0.5, 0.5, side - 1, side - 1), severity);
    }
    return pixmap;
}

QString problemLines(const PetTable& table, const std::vector<Problem>& problems) {
    QStringList lines;
    for (std::size_t i = 0; i < problems.size() && i < MostLines; ++i) {
        lines << severityWord(problems[i].severity) + QStringLiteral(": ") +
                     problemSentence(table, problems[i], FieldNaming::Caption);
    }
    // With 7 problems, 5 lines are written and this one names the other 2.
    if (problems.size() > MostLines) {
        lines << QStringLiteral("ほかに %1 件（問題一覧 Ctrl+Shift+P）")
                     .arg(problems.size() - MostLines);
    }
    return lines.join(u'\n');
}

} // namespace mokorin::ui
