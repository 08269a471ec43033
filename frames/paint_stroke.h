#pragma once
// One stroke of a drawing tool as a whole, without widgets: the dots a
// tool marks from the path of the pointer, held by Shift, mirrored, and
// inked through a pattern. The grid recomputes a stroke from the frame as it
// was before it on every move, so a stroke is always shown as it will land.

#include "data/frame_pixels.h"
#include "frames/stroke_shapes.h"

#include <cstdint>
#include <vector>

namespace mokorin {

enum class StrokeTool : std::uint8_t {
    Pen,
    Line,
    Rect,
    FilledRect,
    Ellipse,
    FilledEllipse,
    Fill,
};

struct StrokeOptions {
    Symmetry symmetry{};
    Pattern pattern = Pattern::Solid; // pen, fill and the filled shapes
    bool pixelPerfect = true;         // the pen only
    bool held = false;                // Shift: level lines, squares and circles
};

// Whether the pattern choice applies to `tool`: outlines are always solid,
// a dithered outline would break into single dots.
bool takesPattern(StrokeTool tool);

// Every dot from `a` to `b` as a line draws them, `a` first.
std::vector<Dot> lineDots(Dot a, Dot b);

// Where a shape's drag from `start` to `end` ends: held by Shift or not.
Dot shapeEnd(StrokeTool tool, Dot start, Dot end, bool held);

// `base` with the stroke drawn in black or white. `path`: for the pen every
// dot the pointer passed, in order; for a shape its start and the pointer's
// dot now (the last); for the fill the dot clicked (the first).
FrameData paintStroke(const FrameData& base, StrokeTool tool, const std::vector<Dot>& path,
                      bool black, const StrokeOptions& options);

} // namespace mokorin
