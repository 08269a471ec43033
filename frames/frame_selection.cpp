/*
 * Copies, moves and repaints rectangles of dots in a frame, and converts them to and from
 * pictures. moveDots and editDots first take a DotBlock with copyDots, so they never read a dot
 * they have already overwritten. Of the functions that write, only pasteDots tests each dot
 * against the frame; fillDots and editDots use the rectangle as given, so clampToFrame has to come
 * before them when it may stick out.
 */
#include "frames/frame_selection.h"

#include "frames/frame_edit.h"

#include <algorithm>

namespace mokorin {

QRect wholeFrameRect() {
    return {0, 0, FrameSide, FrameSide};
}

// A rectangle wholly outside gives an empty one, on which the loops below do nothing.
QRect clampToFrame(const QRect& dots) {
    return dots.intersected(wholeFrameRect());
}

QPoint clampToFrame(QPoint dot) {
    return {std::clamp(dot.x(), 0, FrameSide - 1), std::clamp(dot.y(), 0, FrameSide - 1)};
}

QRect dragRect(QPoint from, QPoint to) {
    // Not QRect::normalized(): dragged up or left, it drops the end rows.
    return QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                 QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
}

// QRect's bottom() and right() are the last row and column inside, hence <=. The dot at (x, y)
// from the corner lands at index y * width + x, which pasteDots and editDots count on.
DotBlock copyDots(const FrameData& frame, const QRect& dots) {
    DotBlock b{dots.size(), {}};
    for (int y = dots.top(); y <= dots.bottom(); ++y) {
        for (int x = dots.left(); x <= dots.right(); ++x) {
            b.dots.push_back(frameDot(frame, x, y));
        }
    }
    return b;
}

void pasteDots(FrameData& frame, const DotBlock& block, QPoint at) {
    const QRect inside = wholeFrameRect();
    for (int y = 0; y < block.size.height(); ++y) {
        for (int x = 0; x < block.size.width(); ++x) {
            const QPoint to = at + QPoint(x, y);
            // Tested per dot, so a block put at x = -3 loses its first three columns and the
            // others keep their places.
            if (inside.contains(to)) {
                setFrameDot(frame, to.x(), to.y(),
                            block.dots[static_cast<std::size_t>(y * block.size.width() + x)]);
            }
        }
    }
}

void fillDots(FrameData& frame, const QRect& dots, bool black) {
    for (int y = dots.top(); y <= dots.bottom(); ++y) {
        for (int x = dots.left(); x <= dots.right(); ++x) {
            setFrameDot(frame, x, y, black);
        }
    }
}

QRect moveDots(FrameData& frame, const QRect& dots, QPoint by) {
    const DotBlock block = copyDots(frame, dots);
    // Clearing comes between copy and paste: source and target may overlap, and clearing last
    // would wipe dots just put down.
    fillDots(frame, dots, false);
    pasteDots(frame, block, dots.topLeft() + by);
    return clampToFrame(dots.translated(by));
}

void editDots(FrameData& frame, const QRect& dots, DotsEdit edit) {
    const DotBlock b = copyDots(frame, dots);
    const int w = dots.width();
    const int h = dots.height();
    const auto at = [&](int x, int y) { return b.dots[static_cast<std::size_t>(y * w + x)]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool dot = false;
            switch (edit) {
            // With w = 4, column 0 takes column 3 and column 1 takes column 2.
            case DotsEdit::Mirror: dot = at(w - 1 - x, y); break;
            case DotsEdit::Flip: dot = at(x, h - 1 - y); break;
            case DotsEdit::Invert: dot = !at(x, y); break;
            case DotsEdit::Clear: break;
            }
            setFrameDot(frame, dots.left() + x, dots.top() + y, dot);
        }
    }
}

QImage dotsPicture(const FrameData& frame, const QRect& dots) {
    QImage picture(dots.size(), QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < dots.height(); ++y) {
        for (int x = 0; x < dots.width(); ++x) {
            picture.setPixel(x, y, frameDot(frame, dots.left() + x, dots.top() + y) ? 1 : 0);
        }
    }
    return picture;
}

DotBlock darkDots(const QImage& picture) {
    // A larger picture is cropped to its top left corner, not scaled.
    const QSize size = picture.size().boundedTo(QSize(FrameSide, FrameSide));
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    DotBlock block{size, {}};
    for (int y = 0; y < size.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // Grey 127 still makes a dot, 128 does not.
            block.dots.push_back(row[x] < 128);
        }
    }
    return block;
}

} // namespace mokorin
