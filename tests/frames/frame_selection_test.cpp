// A rectangle of dots lifted, moved, edited, copied out and pasted in, and
// the shapes a drag draws: each against pictures drawn in text.

#include "frames/frame_selection.h"

#include "frame_art.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Selection (1, 1)–(4, 3) holds an uneven shape, so a mirror, a flip and a
// move each show; the corner dots lie outside it.
const Art Sample = {
    "#...............", ".##.............", ".#.#............", "....#...........",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "...............#",
};
const QRect Selected(1, 1, 4, 3);

// Sample with whole rows replaced. Rows not named keep their dots, so an expected picture also
// demands that the corner dots outside the selection survive.
Art with(std::initializer_list<std::pair<int, const char*>> rows) {
    Art art = Sample;
    for (const auto& [y, row] : rows) {
        art[std::size_t(y)] = row;
    }
    return art;
}

} // namespace

TEST(FrameSelection, EditsKeepToTheSelectedDots) {
    struct Case {
        const char* name;
        std::function<void(FrameData&)> op;
        Art expected;
    };
    const Case cases[] = {
        {"mirror", [](FrameData& f) { editDots(f, Selected, DotsEdit::Mirror); },
         with({{1, "...##..........."}, {2, "..#.#..........."}, {3, ".#.............."}})},
        {"flip", [](FrameData& f) { editDots(f, Selected, DotsEdit::Flip); },
         with({{1, "....#..........."}, {3, ".##............."}})},
        {"invert", [](FrameData& f) { editDots(f, Selected, DotsEdit::Invert); },
         with({{1, "...##..........."}, {2, "..#.#..........."}, {3, ".###............"}})},
        {"clear", [](FrameData& f) { editDots(f, Selected, DotsEdit::Clear); },
         with({{1, "................"}, {2, "................"}, {3, "................"}})},
        {"fill black", [](FrameData& f) { fillDots(f, Selected, true); },
         with({{1, ".####..........."}, {2, ".####..........."}, {3, ".####..........."}})},
        {"move leaves white behind",
         [](FrameData& f) {
             // The returned rectangle is where the selection now lies: (1, 1) moved by (2, 1) is
             // (3, 2), same size. Old and new places overlap in columns 3 to 4 and rows 2 to 3, so
             // the dots must be lifted before the old place is cleared.
             EXPECT_EQ(moveDots(f, Selected, {2, 1}), QRect(3, 2, 4, 3));
         },
         with({{1, "................"},
               {2, "...##..........."},
               {3, "...#.#.........."},
               {4, "......#........."}})},
        {"move past the edge loses what leaves",
         [](FrameData& f) {
             // Moved by 13, the selection would cover columns 14 to 17. Only 14 and 15 are in the
             // frame, so the returned width is 2 and the dot bound for column 17 is lost.
             EXPECT_EQ(moveDots(f, Selected, {13, 0}), QRect(14, 1, 2, 3));
         },
         with({{1, "..............##"}, {2, "..............#."}, {3, "................"}})},
        {"copy and paste elsewhere",
         [](FrameData& f) {
             pasteDots(f, copyDots(f, Selected), {10, 10});
         },
         with({{10, "..........##...."}, {11, "..........#.#..."}, {12, ".............#.."}})},
        {"paste over the corner",
         [](FrameData& f) {
             // The block's white dots are pasted as well: its second row puts white on (15, 15),
             // which was black in Sample. Its third row falls below the frame and is dropped.
             pasteDots(f, copyDots(f, Selected), {14, 14});
         },
         with({{14, "..............##"}, {15, "..............#."}})},
    };
    for (const Case& c : cases) {
        FrameData f = frameFrom(Sample);
        c.op(f);
        expectDrawn(f, c.expected, c.name);
    }
}

TEST(FrameSelection, RectanglesAndDotsStayInTheFrame) {
    struct Point {
        QPoint in, out;
    };
    // Each coordinate is brought to the nearest edge by itself, so (-3, 5) keeps its row and
    // becomes (0, 5).
    for (const Point& p : {Point{{-3, 5}, {0, 5}}, Point{{16, 16}, {15, 15}},
                           Point{{7, -1}, {7, 0}}, Point{{4, 9}, {4, 9}}}) {
        EXPECT_EQ(clampToFrame(p.in), p.out) << p.in.x() << "," << p.in.y();
    }
    struct Rect {
        QRect in, out;
    };
    // Rectangles are cut and not moved: columns -2 to 2 leave 0 to 2, a width of 3. One that lies
    // wholly outside becomes an empty QRect.
    for (const Rect& r : {Rect{{-2, -2, 5, 5}, {0, 0, 3, 3}}, Rect{{14, 3, 6, 2}, {14, 3, 2, 2}},
                          Rect{{20, 0, 2, 2}, {}}, Rect{{2, 3, 4, 5}, {2, 3, 4, 5}}}) {
        EXPECT_EQ(clampToFrame(r.in), r.out) << r.in.x() << "," << r.in.y();
    }
    // Every direction of a drag covers both ends.
    for (const Rect& r : {Rect{{QPoint(2, 3), QPoint(5, 9)}, {2, 3, 4, 7}},
                          Rect{{QPoint(5, 9), QPoint(2, 3)}, {2, 3, 4, 7}},
                          Rect{{QPoint(5, 3), QPoint(2, 9)}, {2, 3, 4, 7}},
                          Rect{{QPoint(2, 9), QPoint(5, 3)}, {2, 3, 4, 7}},
                          Rect{{QPoint(4, 4), QPoint(4, 4)}, {4, 4, 1, 1}}}) {
        // A QRect built from two points keeps them in the given order, so topLeft and bottomRight
        // hand back the drag's start and end even when it runs backwards. Both ends count: columns
        // 2 to 5 make a width of 4.
        EXPECT_EQ(dragRect(r.in.topLeft(), r.in.bottomRight()), r.out)
            << r.in.left() << "," << r.in.top() << " → " << r.in.right() << "," << r.in.bottom();
    }
}

TEST(FrameSelection, PicturesInAndOut) {
    // Copied out as a picture and read back, the dots are the same.
    const FrameData f = frameFrom(Sample);
    // An inner part, the whole frame and a piece at the bottom right corner, so both an offset
    // start and the last row and column are read.
    for (const QRect& r : {Selected, wholeFrameRect(), QRect(14, 14, 2, 2)}) {
        const QImage picture = dotsPicture(f, r);
        EXPECT_EQ(picture.size(), r.size());
        const DotBlock back = darkDots(picture);
        const DotBlock held = copyDots(f, r);
        EXPECT_EQ(back.size, held.size) << r.x() << "," << r.y();
        EXPECT_EQ(back.dots, held.dots) << r.x() << "," << r.y();
    }
    // A larger picture gives no more than the frame holds; grey splits at 128.
    QImage wide(20, 3, QImage::Format_Grayscale8);
    wide.fill(127);
    // The lightest value that no longer counts as dark, next to a fill of 127 that still does. The
    // two checks on dots below sit on either side of that border.
    wide.setPixel(0, 0, qRgb(128, 128, 128));
    const DotBlock dark = darkDots(wide);
    // The width is cut from 20 to 16, while the height of 3 already fits and stays.
    EXPECT_EQ(dark.size, QSize(16, 3));
    EXPECT_FALSE(dark.dots[0]);
    EXPECT_TRUE(dark.dots[1]);
}
