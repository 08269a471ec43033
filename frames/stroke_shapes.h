#pragma once
// The geometry of the painter's tools, without widgets: a line or box held
// to its Shift form, ellipses, one-bit patterns, mirrored strokes and
// pixel-perfect freehand strokes. Each answers in dots of one 16 x 16 frame.

#include "data/frame_pixels.h"

#include <cstdint>
#include <vector>

namespace mokorin {

struct Dot {
    int x = 0;
    int y = 0;
    bool operator==(const Dot&) const = default;
};

// With Shift: the end of a line from `start` held horizontal, vertical or at
// 45°, whichever is nearest to `end`.
Dot heldLineEnd(Dot start, Dot end);
// With Shift: the far corner of a box from `start` made square, as large as
// the longer side of the drag.
Dot heldBoxEnd(Dot start, Dot end);

// The ellipse inscribed in the box with corners `a` and `b` (any order).
void drawEllipse(FrameData& frame, Dot a, Dot b, bool black, bool filled);

// Fills for one-bit art, aligned to the frame rather than to the stroke so
// that neighbouring strokes join up.
enum class Pattern : std::uint8_t { Solid, Checker50, Dots25, Dots75, Rows, Columns };
// Whether the pattern puts ink on (x, y).
bool patternInks(Pattern pattern, int x, int y);

// Mirror axes in half dots: 15 lies between columns (or rows) 7 and 8, 14 on
// column 7.
struct Symmetry {
    bool leftRight = false; // about a vertical axis
    bool topBottom = false; // about a horizontal axis
    int axisX2 = FrameSide - 1;
    int axisY2 = FrameSide - 1;
};
// `dot` and its mirror images (one, two or four dots, none repeated).
std::vector<Dot> mirroredDots(const Symmetry& symmetry, Dot dot);

// A freehand stroke without L-shaped corners: of three dots that turn a
// corner, the middle one is dropped.
std::vector<Dot> pixelPerfect(const std::vector<Dot>& stroke);

} // namespace mokorin
