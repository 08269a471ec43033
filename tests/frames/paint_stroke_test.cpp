// Whole strokes as tables: (tool, options, path) -> the frame drawn.

#include "frames/paint_stroke.h"

#include "frame_art.h"

#include <gtest/gtest.h>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Blank but with its header stamped, since expectDrawn checks the header after the stroke too.
FrameData blankFrame() {
    return frameFrom(blank());
}

// The numbers are the sum of a column, or row, and its mirror image. With 15, column 0 pairs with
// 15; with 14, column 5 pairs with 9 and column 7 with itself.
constexpr Symmetry LeftRight{true, false, 15, 15};
constexpr Symmetry OnColumn7{true, false, 14, 15};
constexpr Symmetry TopBottom{false, true, 15, 15};
constexpr Symmetry Both{true, true, 15, 15};

} // namespace

// Each shape is given as a path of just its start and end, so these cases check what the tool
// makes of two dots along with the options.
TEST(PaintStroke, ShapesWithAndWithoutShiftMirroredAndPatterned) {
    struct Case {
        const char* what;
        StrokeTool tool;
        StrokeOptions options;
        Dot start, end;
        std::vector<std::string> rows; // the frame's top rows; the rest blank
    };
    // Held moves the end: a line to (5, 1) becomes level, one to (3, 2) goes on to (3, 3), and a
    // rectangle or ellipse uses its longer span for both sides. Checker50 keeps dots whose x + y
    // is even and Rows keeps even rows; outlined shapes ignore the pattern.
    const Case cases[] = {
        {"line", StrokeTool::Line, {}, {0, 0}, {5, 1}, {"###...", "...###"}},
        {"line held level", StrokeTool::Line, {.held = true}, {0, 0}, {5, 1}, {"######"}},
        {"line held at 45°",
         StrokeTool::Line,
         {.held = true},
         {0, 0},
         {3, 2},
         {"#...", ".#..", "..#.", "...#"}},
        {"rectangle", StrokeTool::Rect, {}, {0, 0}, {3, 2}, {"####", "#..#", "####"}},
        {"rectangle held square",
         StrokeTool::Rect,
         {.held = true},
         {0, 0},
         {3, 2},
         {"####", "#..#", "#..#", "####"}},
        {"filled rectangle in checker",
         StrokeTool::FilledRect,
         {.pattern = Pattern::Checker50},
         {0, 0},
         {3, 2},
         {"#.#.", ".#.#", "#.#."}},
        {"outlined rectangle stays solid",
         StrokeTool::Rect,
         {.pattern = Pattern::Checker50},
         {0, 0},
         {2, 2},
         {"###", "#.#", "###"}},
        {"ellipse", StrokeTool::Ellipse, {}, {0, 0}, {4, 2}, {".###.", "#...#", ".###."}},
        {"ellipse held to a circle",
         StrokeTool::Ellipse,
         {.held = true},
         {0, 0},
         {4, 2},
         {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"filled ellipse in rows",
         StrokeTool::FilledEllipse,
         {.pattern = Pattern::Rows},
         {0, 0},
         {4, 4},
         {".###.", ".....", "#####", ".....", ".###."}},
        {"line mirrored left-right",
         StrokeTool::Line,
         {.symmetry = LeftRight},
         {0, 0},
         {2, 0},
         {"###..........###"}},
        {"line mirrored about column 7",
         StrokeTool::Line,
         {.symmetry = OnColumn7},
         {5, 0},
         {7, 0},
         {".....#####......"}},
        {"rectangle mirrored both ways",
         StrokeTool::Rect,
         {.symmetry = Both},
         {0, 0},
         {1, 1},
         {"##............##", "##............##", "", "", "", "", "", "", "", "", "", "", "", "",
          "##............##", "##............##"}},
        {"line mirrored top-bottom",
         StrokeTool::Line,
         {.symmetry = TopBottom},
         {0, 0},
         {1, 0},
         {"##", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows in the table may be shorter than the frame, because corner lays them over a blank
        // one. Anything drawn beyond them therefore counts as an error.
        expectDrawn(paintStroke(blankFrame(), c.tool, {c.start, c.end}, true, c.options),
                    corner(c.rows), c.what);
    }
}

TEST(PaintStroke, PenIsPixelPerfectWhenAskedAndPatternedByTheFrame) {
    // An L-shaped staircase of pointer dots.
    const std::vector<Dot> stairs = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}};
    // With default options the corner dots of the staircase, (1, 0) and (2, 1), are left out, as
    // their neighbours on the path already touch diagonally. What stays is (0, 0), (1, 1) and (2,
    // 2).
    expectDrawn(paintStroke(blankFrame(), StrokeTool::Pen, stairs, true, {}),
                corner({"#...............", ".#..............", "..#............."}), "perfect");
    // With the option off, all five dots of the path are drawn.
    expectDrawn(paintStroke(blankFrame(), StrokeTool::Pen, stairs, true, {.pixelPerfect = false}),
                corner({"##..............", ".##.............", "..#............."}), "as drawn");

    // Two pen strokes in checker, the second beside the first, make one
    // checkerboard: the pattern follows the frame, not the stroke.
    const StrokeOptions checker{.pattern = Pattern::Checker50, .pixelPerfect = false};
    FrameData f =
        paintStroke(blankFrame(), StrokeTool::Pen, lineDots({0, 0}, {3, 0}), true, checker);
    // Starts from the first stroke's result, as paintStroke returns the new frame. On row 1 the
    // even sums fall on columns 1 and 3, between the dots of row 0; a pattern counted from the
    // stroke's start would put them straight below.
    f = paintStroke(f, StrokeTool::Pen, lineDots({0, 1}, {3, 1}), true, checker);
    expectDrawn(f, corner({"#.#.............", ".#.#............"}), "two strokes, one pattern");
}

TEST(PaintStroke, FillFillsEachMirroredRegionOfTheFrameAsItWas) {
    // A wall at column 3 splits the left edge off; the fill's mirror image
    // lands on the far side of the frame.
    Art walled = blank();
    // The wall runs through all 16 rows, so a fill on one side has no way round to the other.
    for (auto& row : walled) {
        row[3] = '#';
    }
    Art expected = walled;
    for (auto& row : expected) {
        row.replace(0, 3, "###");                 // the region clicked
        row.replace(4, 12, std::string(12, '#')); // its mirror image's region
    }
    // The click at (1, 5) has its mirror image at (14, 5), beyond the wall, so two separate
    // regions are filled. The wall is not mirrored and stays a single column.
    expectDrawn(
        paintStroke(frameFrom(walled), StrokeTool::Fill, {{1, 5}}, true, {.symmetry = LeftRight}),
        expected, "mirrored fill");

    Art dithered = walled;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The region is the same as in a solid fill, but just the dots with an even x + y turn
            // black. The white dots left between them must not stop the fill from reaching all
            // three columns.
            dithered[std::size_t(y)][std::size_t(x)] = (x + y) % 2 == 0 ? '#' : '.';
        }
    }
    expectDrawn(paintStroke(frameFrom(walled), StrokeTool::Fill, {{1, 5}}, true,
                            {.pattern = Pattern::Checker50}),
                dithered, "checker fill");
    // White on white changes nothing.
    expectDrawn(paintStroke(frameFrom(walled), StrokeTool::Fill, {{1, 5}}, false, {}), walled,
                "white fill of white");
}

TEST(PaintStroke, ShapesDrawOverTheFrameAsItWasAndStopAtItsEdge) {
    Art base = blank();
    base[0] = "#...............";
    base[2] = ".#.#............";
    base[15] = "...............#";
    // Rows are replaced whole, so a case that draws on row 0, 2 or 15 has to repeat the dots base
    // has there, as the ellipse case does.
    const auto with = [&](std::initializer_list<std::pair<int, const char*>> rows) {
        Art art = base;
        for (const auto& [y, row] : rows) {
            art[std::size_t(y)] = row;
        }
        return art;
    };
    struct Case {
        const char* what;
        StrokeTool tool;
        Dot from, to;
        Art expected;
    };
    // Shapes are worked out at full size and then cut at the edge. The ellipse spans columns 12 to
    // 18, so its left end and part of its top and bottom show; fitting it into columns 12 to 15
    // first would draw a closed, narrower one.
    const Case cases[] = {
        {"line",
         StrokeTool::Line,
         {5, 4},
         {8, 7},
         with({{4, ".....#.........."},
               {5, "......#........."},
               {6, ".......#........"},
               {7, "........#......."}})},
        {"rect from its bottom right",
         StrokeTool::Rect,
         {9, 7},
         {6, 5},
         with({{5, "......####......"}, {6, "......#..#......"}, {7, "......####......"}})},
        {"filled rect past the edge",
         StrokeTool::FilledRect,
         {13, 14},
         {20, 20},
         with({{14, ".............###"}, {15, ".............###"}})},
        {"ellipse past the edge",
         StrokeTool::Ellipse,
         {12, 0},
         {18, 2},
         with({{0, "#............###"}, {1, "............#..."}, {2, ".#.#.........###"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectDrawn(paintStroke(frameFrom(base), c.tool, {c.from, c.to}, true, {}), c.expected,
                    "black");
        // White drawn over the shape leaves what the frame had outside it.
        EXPECT_EQ(text(paintStroke(frameFrom(c.expected), c.tool, {c.from, c.to}, false, {})),
                  text(paintStroke(frameFrom(base), c.tool, {c.from, c.to}, false, {})));
    }
}
