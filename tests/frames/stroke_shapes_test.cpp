// The painter's tool geometry as tables: (start, end, options) -> dots.

#include "frames/stroke_shapes.h"

#include "frame_art.h"

#include <gtest/gtest.h>

using namespace mokorin;
using namespace mokorin::test;

// heldLineEnd snaps to the nearest of level, upright or diagonal; heldBoxEnd keeps both signs and
// gives both sides the longer length. From (8,8) to (2,11) the drag is 6 left and 3 down, about
// 27° and past the halfway 22.5°, so the line becomes diagonal and ends at (2,14).
TEST(StrokeShapes, ShiftHoldsLinesToAxesAndDiagonalsAndBoxesToSquares) {
    struct Case {
        Dot start, end, line, box;
    };
    const Case cases[] = {
        {{5, 5}, {12, 6}, {12, 5}, {12, 12}}, // nearly level
        {{5, 5}, {6, 1}, {5, 1}, {9, 1}},     // nearly upright, up and right
        {{5, 5}, {9, 8}, {9, 9}, {9, 9}},     // nearer the diagonal
        {{8, 8}, {2, 11}, {2, 14}, {2, 14}},  // left and down, 27° off level
        {{8, 8}, {1, 10}, {1, 8}, {1, 15}},   // left and down, nearer level
        {{8, 8}, {4, 3}, {3, 3}, {3, 3}},     // up-left diagonal, the longer side
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},     // no drag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y);
        // Dot for dot, line and box agree once the line snaps to a diagonal; for a drag of (7,1)
        // they part, at (12,5) and (12,12).
        EXPECT_EQ(heldLineEnd(c.start, c.end), c.line);
        EXPECT_EQ(heldBoxEnd(c.start, c.end), c.box);
    }
}

TEST(StrokeShapes, EllipsesOutlinedAndFilledAndSymmetric) {
    FrameData outline{};
    stampHeader(outline);
    // The corners come in reverse here and in order for the filled shape, so a drag in either
    // direction must cover the same 5 x 5 box.
    drawEllipse(outline, {4, 4}, {0, 0}, true, false);
    expectDrawn(outline, corner({".###.", "#...#", "#...#", "#...#", ".###."}), "outline");
    FrameData filled{};
    stampHeader(filled);
    drawEllipse(filled, {0, 0}, {4, 4}, true, true);
    expectDrawn(filled, corner({".###.", "#####", "#####", "#####", ".###."}), "filled");

    // Every box, even or odd, gives a shape that mirrors onto itself.
    for (const auto& [w, h] : {std::pair{6, 4}, {7, 3}, {16, 16}, {2, 9}, {1, 5}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        FrameData f{};
        // Both corners belong to the box, hence the minus one: 6 x 4 runs from (0,0) to (5,3).
        drawEllipse(f, {0, 0}, {w - 1, h - 1}, true, false);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // With w = 6, column 1 is compared with column 4; with w = 7, column 3 is its own
                // mirror.
                EXPECT_EQ(frameDot(f, x, y), frameDot(f, w - 1 - x, y)) << x << "," << y;
                EXPECT_EQ(frameDot(f, x, y), frameDot(f, x, h - 1 - y)) << x << "," << y;
            }
        }
        // An empty frame would pass the mirror checks, so dots on the edges are required too.
        // Integer division picks the left of two middle columns: 2 for w = 6.
        EXPECT_TRUE(frameDot(f, (w - 1) / 2, 0)) << "touches the top";
        EXPECT_TRUE(frameDot(f, 0, (h - 1) / 2)) << "touches the left";
    }
}

// A pattern belongs to the frame: two strokes side by side make one pattern.
TEST(StrokeShapes, PatternsAreAlignedToTheFrame) {
    struct Case {
        Pattern pattern;
        std::vector<std::string> rows; // the top-left 4 x 2
    };
    const Case cases[] = {
        {Pattern::Solid, {"####", "####"}},  {Pattern::Checker50, {"#.#.", ".#.#"}},
        {Pattern::Dots25, {"#.#.", "...."}}, {Pattern::Dots75, {"####", "#.#."}},
        {Pattern::Rows, {"####", "...."}},   {Pattern::Columns, {"#.#.", "#.#."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[1]);
        // Columns 0-1 and 2-3 filled as two strokes.
        FrameData f{};
        stampHeader(f);
        for (const auto& [from, to] : {std::pair{0, 1}, {2, 3}}) {
            for (int y = 0; y < 2; ++y) {
                for (int x = from; x <= to; ++x) {
                    // patternInks is given frame coordinates and no stroke origin, so where a
                    // stroke starts cannot shift the pattern. Dots it refuses are left as they
                    // were.
                    if (patternInks(c.pattern, x, y)) {
                        setFrameDot(f, x, y, true);
                    }
                }
            }
        }
        expectDrawn(f, corner(c.rows), "two strokes");
    }
}

TEST(StrokeShapes, SymmetryMirrorsAboutEachAxisAndBoth) {
    struct Case {
        const char* what;
        Symmetry symmetry;
        Dot dot;
        std::vector<Dot> dots;
    };
    // The numbers after the two flags are sums of mirrored coordinates: 15 sends column 2 to 13,
    // 14 sends it to 12. An odd sum puts the axis between two columns, an even one on a column,
    // where 14 - 7 = 7 must not give the dot twice.
    const Case cases[] = {
        {"none", {}, {2, 3}, {{2, 3}}},
        {"left-right between 7 and 8", {true, false, 15, 15}, {2, 3}, {{2, 3}, {13, 3}}},
        {"left-right on column 7", {true, false, 14, 15}, {2, 3}, {{2, 3}, {12, 3}}},
        {"on the axis itself", {true, false, 14, 15}, {7, 3}, {{7, 3}}},
        {"top-bottom", {false, true, 15, 15}, {2, 3}, {{2, 3}, {2, 12}}},
        {"both", {true, true, 15, 15}, {2, 3}, {{2, 3}, {13, 3}, {2, 12}, {13, 12}}},
        {"both, on both axes", {true, true, 14, 14}, {7, 7}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Vectors compare in order: the dot itself, its left-right mirror, its top-bottom mirror,
        // then both.
        EXPECT_EQ(mirroredDots(c.symmetry, c.dot), c.dots);
    }
}

TEST(StrokeShapes, PixelPerfectDropsTheCornerOfEachL) {
    struct Case {
        const char* what;
        std::vector<Dot> stroke;
        std::vector<Dot> kept;
    };
    // A dot goes when its neighbours in the stroke already touch diagonally. In the wider turn
    // (2,0) goes, as (1,0) and (2,1) touch, while (1,0) stays between (0,0) and (2,0). Repeats of
    // a held dot collapse into one.
    const Case cases[] = {
        {"a straight line", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"an L", {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"a staircase", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a diagonal", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
        {"a dot held", {{3, 3}, {3, 3}, {4, 3}}, {{3, 3}, {4, 3}}},
        {"a turn wider than one dot",
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
         {{0, 0}, {1, 0}, {2, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixelPerfect(c.stroke), c.kept);
    }
}
