/*
 * Turns a pointer path into a mask with one bool per dot of the frame, then inks the mask onto a
 * copy of the frame. The pen marks its path, the fill marks the regions its seeds touch, and a
 * shape is drawn on a blank frame and read back; all three are mirrored through mirroredDots.
 * Colour and pattern come in only at the last pass, so dots marked twice are inked just once.
 */
#include "frames/paint_stroke.h"

#include "frames/frame_edit.h"

#include <array>
#include <cstdlib>

namespace mokorin {

namespace {

using Mask = std::array<bool, FrameSide * FrameSide>;

bool onFrame(Dot d) {
    return d.x >= 0 && d.x < FrameSide && d.y >= 0 && d.y < FrameSide;
}

// Dots off the frame are dropped here. Without the test, x = FrameSide in row 0 would mark the
// first dot of row 1.
void mark(Mask& mask, Dot d) {
    if (onFrame(d)) {
        mask[static_cast<std::size_t>(d.y * FrameSide + d.x)] = true;
    }
}

// The dots a drawing on a blank frame sets.
Mask marked(const FrameData& drawn) {
    Mask mask{};
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            mask[static_cast<std::size_t>(y * FrameSide + x)] = frameDot(drawn, x, y);
        }
    }
    return mask;
}

// The dots of one colour joined to `seed` by their sides.
Mask region(const FrameData& base, Dot seed) {
    // A seed off the frame has no colour to compare, so it gives an empty mask.
    if (!onFrame(seed)) {
        return {};
    }
    FrameData filled = base;
    // Filling with the opposite of the seed's colour changes every dot of the region, so the
    // comparison below finds it whatever colour the stroke has. Filling with the stroke's own
    // colour could change nothing and leave the mask empty.
    floodFill(filled, seed.x, seed.y, !frameDot(base, seed.x, seed.y));
    Mask mask{};
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            mask[static_cast<std::size_t>(y * FrameSide + x)] =
                frameDot(filled, x, y) != frameDot(base, x, y);
        }
    }
    return mask;
}

Mask shapeMask(StrokeTool tool, Dot a, Dot b) {
    FrameData drawn{};
    switch (tool) {
    case StrokeTool::Line: drawLine(drawn, a.x, a.y, b.x, b.y, true); break;
    case StrokeTool::Rect:
    case StrokeTool::FilledRect:
        drawRect(drawn, a.x, a.y, b.x, b.y, true, tool == StrokeTool::FilledRect);
        break;
    case StrokeTool::Ellipse:
    case StrokeTool::FilledEllipse:
        drawEllipse(drawn, a, b, true, tool == StrokeTool::FilledEllipse);
        break;
    case StrokeTool::Pen:
    case StrokeTool::Fill: break;
    }
    return marked(drawn);
}

} // namespace

bool takesPattern(StrokeTool tool) {
    return tool == StrokeTool::Pen || tool == StrokeTool::Fill || tool == StrokeTool::FilledRect ||
           tool == StrokeTool::FilledEllipse;
}

std::vector<Dot> lineDots(Dot a, Dot b) {
    // The same steps as drawLine, so a pen stroke and a line agree.
    std::vector<Dot> dots;
    const int dx = std::abs(b.x - a.x);
    // Kept negative, so that err balances both axes in one sum. From (0, 0) to (3, 1), dx is 3, dy
    // is -1 and err starts at 2; the dots are (0, 0), (1, 0), (2, 1), (3, 1).
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        dots.push_back(a);
        // Tested after the push, so the end is included and a line from a dot to itself is one
        // dot.
        if (a == b) {
            return dots;
        }
        // Taken once before either step: both tests need the same value, and when both hold the
        // line moves diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

Dot shapeEnd(StrokeTool tool, Dot start, Dot end, bool held) {
    if (!held) {
        return end;
    }
    switch (tool) {
    case StrokeTool::Line: return heldLineEnd(start, end);
    case StrokeTool::Rect:
    case StrokeTool::FilledRect:
    case StrokeTool::Ellipse:
    case StrokeTool::FilledEllipse: return heldBoxEnd(start, end);
    case StrokeTool::Pen:
    case StrokeTool::Fill: break;
    }
    return end;
}

FrameData paintStroke(const FrameData& base, StrokeTool tool, const std::vector<Dot>& path,
                      bool black, const StrokeOptions& options) {
    // The fill and the shapes read path.front() or path.back(), which need at least one dot.
    if (path.empty()) {
        return base;
    }
    Mask mask{};
    const auto markMirrored = [&](Dot d) {
        for (const Dot& m : mirroredDots(options.symmetry, d)) {
            mark(mask, m);
        }
    };
    switch (tool) {
    case StrokeTool::Pen:
        for (const Dot& d : options.pixelPerfect ? pixelPerfect(path) : path) {
            markMirrored(d);
        }
        break;
    case StrokeTool::Fill:
        // Each mirror image of the click fills its own region of the frame
        // as it was, as a click there would.
        for (const Dot& seed : mirroredDots(options.symmetry, path.front())) {
            // Read from base, not from a frame already filled, so one seed's fill cannot flip the
            // colour under the next. Seeds in the same region give the same part, and the union
            // below absorbs it.
            const Mask part = region(base, seed);
            for (std::size_t i = 0; i < mask.size(); ++i) {
                mask[i] = mask[i] || part[i];
            }
        }
        break;
    default: {
        const Dot start = path.front();
        // The shape is drawn once from its two ends, and then its dots are mirrored one by one, so
        // the copies match it dot for dot.
        const Mask shape = shapeMask(tool, start, shapeEnd(tool, start, path.back(), options.held));
        for (int y = 0; y < FrameSide; ++y) {
            for (int x = 0; x < FrameSide; ++x) {
                if (shape[static_cast<std::size_t>(y * FrameSide + x)]) {
                    markMirrored({x, y});
                }
            }
        }
        break;
    }
    }
    const bool patterned = takesPattern(tool) && options.pattern != Pattern::Solid;
    FrameData frame = base;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            // The pattern is asked by frame position, not by distance from the stroke's start, so
            // separate strokes with one pattern line up. Marked dots it leaves out keep the colour
            // they had in base.
            if (mask[static_cast<std::size_t>(y * FrameSide + x)] &&
                (!patterned || patternInks(options.pattern, x, y))) {
                setFrameDot(frame, x, y, black);
            }
        }
    }
    return frame;
}

} // namespace mokorin
