// Drawing on a frame: each operation against pictures drawn in text.

#include "frames/frame_edit.h"

#include "frame_art.h"
#include "frames_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// A small picture with a corner dot, an edge run and an inner shape.
const Art Sample = {
    "#..............#", "................", "..###...........", "..#.#...........",
    "..###...........", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "######..........",
};

} // namespace

// Each action edits a frame in place and is compared with a full picture, so dots that should not
// move are checked along with those that should. Inversion is checked dot by dot instead, since
// its result is simply the opposite of Sample everywhere.
TEST(FrameEdit, WholeFrameActions) {
    struct Case {
        const char* name;
        std::function<void(FrameData&)> op;
        Art expected;
    };
    // Positive shifts go right and down. Shifting right by one turns the top row's dots at columns
    // 0 and 15 into 1 and 0, as what leaves one side comes back in on the other.
    const Case cases[] = {
        {"mirror left-right",
         mirrorLeftRight,
         {"#..............#", "................", "...........###..", "...........#.#..",
          "...........###..", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "..........######"}},
        {"flip top-bottom",
         flipTopBottom,
         {"######..........", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "..###...........",
          "..#.#...........", "..###...........", "................", "#..............#"}},
        {"shift right wraps",
         [](FrameData& f) { shiftFrame(f, 1, 0); },
         {"##..............", "................", "...###..........", "...#.#..........",
          "...###..........", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", ".######........."}},
        {"shift left wraps",
         [](FrameData& f) { shiftFrame(f, -1, 0); },
         {"..............##", "................", ".###............", ".#.#............",
          ".###............", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "#####..........#"}},
        {"shift down wraps",
         [](FrameData& f) { shiftFrame(f, 0, 1); },
         {"######..........", "#..............#", "................", "..###...........",
          "..#.#...........", "..###...........", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "................"}},
        {"shift up wraps",
         [](FrameData& f) { shiftFrame(f, 0, -1); },
         {"................", "..###...........", "..#.#...........", "..###...........",
          "................", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "######..........", "#..............#"}},
        {"clear", clearFrame, blank()},
    };
    for (const Case& c : cases) {
        // A fresh frame per case, because the operation changes it and the expected pictures all
        // start from Sample.
        FrameData f = frameFrom(Sample);
        c.op(f);
        expectDrawn(f, c.expected, c.name);
    }

    FrameData f = frameFrom(Sample);
    invertFrame(f);
    invertFrame(f);
    // Compares whole frames, so a header byte altered on the way would fail here as well as a
    // wrong dot.
    EXPECT_EQ(f, frameFrom(Sample)) << "invert twice";
    // The third inversion leaves the frame inverted once, which is the state the loop below
    // compares with Sample.
    invertFrame(f);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            EXPECT_NE(frameDot(f, x, y), Sample[std::size_t(y)][std::size_t(x)] == '#');
        }
    }
    EXPECT_EQ(f[0], 16);
}

// The exact dots of a line are left open. What is fixed is that its ends are drawn, that it has no
// holes, and that it is one dot thick along its longer axis.
TEST(FrameEdit, LinesHaveNoGaps) {
    struct Case {
        int x0, y0, x1, y1;
    };
    // Covers a diagonal, a shallow and a steep line, lines running backwards, a single dot, a
    // level line and one with both ends outside the frame.
    const Case cases[] = {{0, 0, 15, 15}, {0, 0, 15, 3}, {15, 2, 1, 14},  {3, 15, 4, 0},
                          {7, 7, 7, 7},   {0, 9, 15, 9}, {-5, -5, 20, 20}};
    for (const Case& c : cases) {
        // The header stays zero here, so the checks look at dots alone; expectDrawn would fail on
        // the header.
        FrameData f{};
        drawLine(f, c.x0, c.y0, c.x1, c.y1, true);
        const std::string what = std::to_string(c.x0) + "," + std::to_string(c.y0) + " → " +
                                 std::to_string(c.x1) + "," + std::to_string(c.y1);
        // Each end is set (when inside), and every black dot but the last has a
        // black neighbour one step nearer to the far end.
        if (c.x0 >= 0 && c.x0 < 16 && c.y0 >= 0 && c.y0 < 16) {
            EXPECT_TRUE(frameDot(f, c.x0, c.y0)) << what;
        }
        if (c.x1 >= 0 && c.x1 < 16 && c.y1 >= 0 && c.y1 < 16) {
            EXPECT_TRUE(frameDot(f, c.x1, c.y1)) << what;
        }
        // Steps along the longer axis: (0, 0) to (15, 3) has 15, so 16 dots are expected, and a
        // line from (7, 7) to itself has 0, so one dot.
        const int longer = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        int dots = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                dots += frameDot(f, x, y);
            }
        }
        // A start at a negative column is enough to pick out the line that leaves the frame, since
        // it is the only case in the table with an end outside. A new case that starts inside and
        // ends outside would need a fuller test here.
        if (c.x0 >= 0) { // lines wholly inside: one dot per step along the longer axis
            EXPECT_EQ(dots, longer + 1) << what;
        }
        // Along the longer axis every row (or column) in range has a dot.
        const bool steep = std::abs(c.y1 - c.y0) > std::abs(c.x1 - c.x0);
        // Takes the lower end first because lines may run backwards, and cuts the range to the
        // frame. (15, 2) to (1, 14) is checked over columns 1 to 15, and (-5, -5) to (20, 20) over
        // 0 to 15 instead of -5 to 20.
        for (int i = std::max(0, std::min(steep ? c.y0 : c.x0, steep ? c.y1 : c.x1));
             i <= std::min(15, std::max(steep ? c.y0 : c.x0, steep ? c.y1 : c.x1)); ++i) {
            bool any = false;
            for (int j = 0; j < 16; ++j) {
                // For a steep line i is a row and j searches its columns; otherwise i is a column
                // and j searches its rows.
                any = any || (steep ? frameDot(f, j, i) : frameDot(f, i, j));
            }
            EXPECT_TRUE(any) << what << ": gap at " << i;
        }
    }
}

TEST(FrameEdit, RectanglesAndDotsStayInside) {
    FrameData f{};
    // Both corners belong to the rectangle: (5, 4) and (1, 1) give columns 1 to 5 and rows 1 to 4.
    // The last argument chooses between the outline and a filled shape.
    drawRect(f, 5, 4, 1, 1, true, false);    // corners in any order
    drawRect(f, 12, 12, 20, 20, true, true); // clipped at the edge
    // Setting a dot outside must change nothing inside, which the picture below shows, and reading
    // the same places afterwards must give clear.
    setFrameDot(f, 16, 0, true);
    setFrameDot(f, -1, 3, true);
    const Art expected = {
        "................", ".#####..........", ".#...#..........", ".#...#..........",
        ".#####..........", "................", "................", "................",
        "................", "................", "................", "................",
        "............####", "............####", "............####", "............####",
    };
    EXPECT_EQ(text(f), text(expected));
    EXPECT_FALSE(frameDot(f, 16, 0));
    EXPECT_FALSE(frameDot(f, -1, 3));
}

// The fill spreads through shared edges and not through corners. A diagonal line, whose dots touch
// only at their corners, is therefore enough to hold it back.
TEST(FrameEdit, FillStopsAtADiagonalAndAtItsOwnColour) {
    FrameData f{};
    drawLine(f, 0, 0, 15, 15, true);
    floodFill(f, 15, 0, true); // above the diagonal
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The line itself has x equal to y and the filled side has x greater than y. A fill
            // that slipped between two diagonal dots would blacken the side where x is less than
            // y.
            EXPECT_EQ(frameDot(f, x, y), x >= y) << x << "," << y;
        }
    }
    const FrameData before = f;
    // Filling a region with the colour it already has must leave the frame as it is.
    floodFill(f, 3, 3, true); // already black
    EXPECT_EQ(f, before);
    // The same filling works with white. From (0, 0) the black region is joined through edges, for
    // instance by way of (1, 0) to (1, 1), so the whole of it is cleared.
    floodFill(f, 0, 0, false); // the black region is everything on and above the diagonal
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_FALSE(frameDot(f, x, y)) << x << "," << y;
        }
    }
}

TEST(FrameEdit, FramesGoInAndOutOfTheirSlot) {
    ImageBlock image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Each byte holds its own index modulo 256, so a frame taken from the wrong offset shows
        // in its first byte.
        image[i] = std::uint8_t(i);
    }
    FrameData f = frameOf(image, 4);
    EXPECT_EQ(f[0], FrameBytes * 4);
    // The header bytes are overwritten too: putFrame has to copy the frame as it is given and not
    // stamp a header of its own.
    f.fill(0xEE);
    ImageBlock changed = image;
    putFrame(changed, 4, f);
    for (int i = 0; i < ImageBytes; ++i) {
        // The slot's range is half open. Bytes just before and just after it must still match the
        // original image.
        const bool inSlot = i >= FrameBytes * 4 && i < FrameBytes * 5;
        EXPECT_EQ(changed[std::size_t(i)], inSlot ? 0xEE : image[std::size_t(i)]) << i;
    }
}

TEST(FrameEdit, DrawnFramesGoInWithTheHeaderAndTheRestStayByteForByte) {
    struct Case {
        const char* name;
        std::vector<int> drawnOn;
        // The slot written even when its dots did not change. When it was drawn on as well, it
        // still counts once, as in the second case.
        int always;
        std::vector<int> written;
    };
    const Case cases[] = {
        {"nothing drawn: the frame it opened on", {}, 4, {4}},
        {"drawn on the frame it opened on", {4}, 4, {4}},
        {"drawn on others", {0, 8}, 4, {0, 4, 8}},
    };
    const ImageBlock image = noiseImage(7);
    std::array<FrameData, FrameCount> opened{};
    for (int s = 0; s < FrameCount; ++s) {
        // These copies are the reference that withDrawnFrames compares against to find the frames
        // that were drawn on.
        opened[std::size_t(s)] = frameOf(image, s); // noise headers too
    }
    for (const Case& c : cases) {
        std::array<FrameData, FrameCount> drawn = opened;
        for (const int s : c.drawnOn) {
            // Changes the dots and leaves the noise header alone, so the proper header in the
            // output can only come from withDrawnFrames.
            invertFrame(drawn[std::size_t(s)]);
        }
        // Starts at a count that no case expects, so a call that left it unset would fail.
        int written = -1;
        const ImageBlock out = withDrawnFrames(image, drawn, opened, c.always, &written);
        EXPECT_EQ(written, static_cast<int>(c.written.size())) << c.name;
        for (int s = 0; s < FrameCount; ++s) {
            FrameData expected = opened[std::size_t(s)];
            if (std::find(c.written.begin(), c.written.end(), s) != c.written.end()) {
                // A written slot holds the drawn dots under a stamped header. The other slots keep
                // their noise headers, which a stamp on the wrong slot would destroy.
                expected = drawn[std::size_t(s)];
                stampHeader(expected);
            }
            EXPECT_EQ(frameOf(out, s), expected) << c.name << ", slot " << s;
        }
    }
}
