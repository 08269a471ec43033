#pragma once
// Pictures of dots (a frame, one pixel per dot) drawn by whole device
// pixels per dot, so they stay sharp and even at any device pixel ratio: Qt
// would otherwise stretch a picture of logical pixels by 1.25 or 1.5 and
// smooth it.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRectF>

#include <functional>

class QPainter;

namespace mokorin::ui {

// Device pixels per dot for a dot of `logicalDot` logical pixels: whole,
// at least one, and never more than the logical dot covers.
int deviceDot(qreal logicalDot, qreal dpr);

// The largest whole number of device pixels per dot that lets `dots` (one
// pixel per dot) fit into `space` logical pixels; 0 when not even one does.
int fittingDot(QSizeF space, QSize dots, qreal dpr);

// `dots` with every pixel made `dot` pixels square, nothing smoothed.
QImage enlargeDots(const QImage& dots, int dot);

// `dots` at `deviceDot(logicalDot, dpr)` device pixels per dot, as a pixmap
// of ratio `dpr`: its logical size is never larger than the dots would be
// at `logicalDot`. Transparent rows around the picture round its logical
// size to whole pixels where a few do, so a label's layout sees no fraction.
QPixmap crispPixmap(const QImage& dots, qreal logicalDot, qreal dpr);

// Draws `dots` centred in `space` (the painter's logical coordinates) at
// `dot` device pixels per dot, in the painter's device pixels.
void drawDots(QPainter& painter, const QRectF& space, const QImage& dots, int dot);

// A picture of dots drawn for a number of device pixels per dot.
using DotDrawing = std::function<QImage(int dot)>;

// An icon drawn anew for each size and ratio asked: `draw` at
// `deviceDot(logicalDot, ratio)` (less when that would not fit), centred on
// a transparent pixmap of exactly the size asked. Tool buttons and item
// views then show it without scaling.
QIcon crispIcon(DotDrawing draw, qreal logicalDot);

} // namespace mokorin::ui
