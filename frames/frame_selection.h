#pragma once
// What the painter does to a rectangle of dots of one frame (lift, move,
// clear, mirror, copy out, paste in), without widgets. Rectangles are in dots; what falls outside
// the frame is lost.

#include "data/frame_pixels.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace mokorin {

// Dots of a rectangle of a frame, row by row.
struct DotBlock {
    QSize size;
    std::vector<bool> dots;
};

// The whole frame as a rectangle of dots.
QRect wholeFrameRect();
// `dots` cut down to the frame.
QRect clampToFrame(const QRect& dots);
// The dot nearest to `dot` inside the frame.
QPoint clampToFrame(QPoint dot);
// The rectangle a selecting drag from `from` to `to` makes: both ends in it,
// whichever way it was dragged.
QRect dragRect(QPoint from, QPoint to);

DotBlock copyDots(const FrameData& frame, const QRect& dots);
// Puts `block` with its top left at `at`.
void pasteDots(FrameData& frame, const DotBlock& block, QPoint at);
void fillDots(FrameData& frame, const QRect& dots, bool black);
// Lifts the dots of `dots` and puts them down `by` further, leaving white
// where they were; returns the rectangle they now cover within the frame.
QRect moveDots(FrameData& frame, const QRect& dots, QPoint by);

enum class DotsEdit { Mirror, Flip, Invert, Clear };
// Mirrors, flips, inverts or clears the dots of `dots` only.
void editDots(FrameData& frame, const QRect& dots, DotsEdit edit);

// A black-and-white picture of the dots of `dots`, one pixel a dot.
QImage dotsPicture(const FrameData& frame, const QRect& dots);
// A dot wherever the picture is dark, no larger than a frame.
DotBlock darkDots(const QImage& picture);

} // namespace mokorin
