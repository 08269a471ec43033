// The painter's drawing tools as a user reaches them: keys, the axes'
// handles, Shift during a drag, the pattern, each stroke one undo step.

#include "ui/frame_painter.h"

#include "main_window_fixture.h"

#include "frames/frame_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Drives the frame painter with key and mouse events sent to its widgets and compares the whole 16
// by 16 frame, as text, with the expected picture. Set-up opens the painter from a cell's menu in
// the main window; the tests then send tool keys to the painter and mouse events to its grid.
// drawn() turns the grid's current frame into text and rows() builds the expected text in the same
// form, so a mismatch prints as two pictures. A stroke is a press, its moves and a release, and
// the undo checks count in that unit. Tear-down closes the painter before the main window's own
// tear-down runs.
class PainterToolsTest : public MainWindowTest {
  protected:
    ui::FramePainter* painter = nullptr;
    ui::PaintGrid* grid = nullptr;

    void SetUp() override {
        MainWindowTest::SetUp();
        // The menu belongs to this scope and is destroyed when set-up ends. Only its action is
        // needed: the painter it opens is looked up among the main window's children.
        std::unique_ptr<QMenu> menu(window->cellMenu(0));
        menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
        painter = window->findChild<ui::FramePainter*>();
        ASSERT_TRUE(painter);
        grid = painter->grid();
        QApplication::setActiveWindow(painter); // for the painter's keys
        QApplication::processEvents();
        grid->setFocus();
    }
    void TearDown() override {
        // The answer has to be in place before close(), so that the scripted dialogs can reply if
        // closing asks about the drawing left on the grid.
        dialogs.discardDrawing = {true};
        painter->close();
        MainWindowTest::TearDown();
    }
    QPoint at(int x, int y) const { return grid->dotRect(x, y).center(); }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(grid, Qt::LeftButton, modifiers, from);
        move(to, modifiers);
        QTest::mouseRelease(grid, Qt::LeftButton, modifiers, to);
    }
    void move(QPoint to, Qt::KeyboardModifiers modifiers) {
        // Built by hand because QTest::mouseMove takes no modifiers. In a move no button changes,
        // hence NoButton, while LeftButton among the held buttons is what makes it a drag.
        QMouseEvent event(QEvent::MouseMove, to, grid->mapToGlobal(to), Qt::NoButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(grid, &event);
    }
    std::string drawn() const {
        std::string s;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                s += frameDot(grid->frame(), x, y) ? '#' : '.';
            }
            s += '\n';
        }
        return s;
    }
    // The frame's top rows as text, the rest blank.
    static std::string rows(std::vector<std::string> top) {
        top.resize(16);
        std::string s;
        for (const std::string& r : top) {
            // Each row is padded with dots and cut to 16 characters, so "#" stands for a dot in
            // column 0 and fifteen blanks, and rows({}) is an empty frame.
            s += (r + std::string(16, '.')).substr(0, 16) + '\n';
        }
        return s;
    }
    QString status() const {
        return painter->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
    }
};

} // namespace

TEST_F(PainterToolsTest, KeysTurnSymmetryOnAndEveryStrokeIsMirrored) {
    QTest::keyClick(painter, Qt::Key_M);
    EXPECT_TRUE(painter->findChild<QCheckBox*>(QStringLiteral("SymmetryLeftRight"))->isChecked());
    EXPECT_TRUE(status().contains(QStringLiteral("左右対称（M・軸 7|8）")))
        << status().toStdString();
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(2, 0));
    // With the axis between columns 7 and 8, column x is mirrored to 15 - x, so the click in
    // column 2 also sets column 13.
    EXPECT_EQ(drawn(), rows({"..#..........#.."}));

    QTest::keyClick(painter, Qt::Key_M, Qt::ShiftModifier);
    EXPECT_TRUE(painter->findChild<QCheckBox*>(QStringLiteral("SymmetryTopBottom"))->isChecked());
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(0, 1));
    // Both axes are on now, so one click gives four dots: column 0 and its image 15, in row 1 and
    // its image 15 - 1 = 14. The first stroke gains no new images, as symmetry applies only while
    // drawing.
    EXPECT_EQ(drawn(), rows({"..#..........#..", "#..............#", "", "", "", "", "", "", "", "",
                             "", "", "", "", "#..............#"}));
    // Each stroke, with all its mirror images, is one step.
    painter->undo();
    EXPECT_EQ(drawn(), rows({"..#..........#.."}));
    // The same keys switch both axes off again, so the click at (5, 5) leaves a single dot.
    QTest::keyClick(painter, Qt::Key_M);
    QTest::keyClick(painter, Qt::Key_M, Qt::ShiftModifier);
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(5, 5));
    EXPECT_EQ(drawn(), rows({"..#..........#..", "", "", "", "", ".....#"}));
}

TEST_F(PainterToolsTest, TheAxisIsDraggedByItsHandleOntoAColumn) {
    QTest::keyClick(painter, Qt::Key_M);
    const QRect first = grid->dotRect(0, 0);
    const int d = grid->dotSize();
    // The handle sits in the margin above the grid, on the axis between 7 and 8.
    const QPoint handle(first.left() + 8 * d, first.top() - ui::PaintGrid::HandleBand / 2);
    EXPECT_EQ(grid->cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(grid, Qt::LeftButton, {}, handle);
    move(QPoint(grid->dotRect(5, 0).center().x(), handle.y()), Qt::NoModifier);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(grid->dotRect(5, 0).center().x(), 0));
    // The axis is kept doubled so that a place between two columns is still a whole number: the
    // middle of column 5 is 10, and the line between 7 and 8 would be 15.
    EXPECT_EQ(grid->symmetry().axisX2, 10) << "on the middle of column 5";
    EXPECT_TRUE(status().contains(QStringLiteral("左右対称（M・軸 5）"))) << status().toStdString();
    EXPECT_EQ(drawn(), rows({})) << "dragging the axis draws nothing";

    QTest::mouseClick(grid, Qt::LeftButton, {}, at(3, 0));
    // The image of column x is axisX2 - x: 10 - 3 = 7 here, and 10 - 5 = 5 for the next click,
    // which therefore adds just one dot.
    EXPECT_EQ(drawn(), rows({"...#...#"}));
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(5, 1));
    EXPECT_EQ(drawn(), rows({"...#...#", ".....#"})) << "a dot on the axis is its own image";
}

TEST_F(PainterToolsTest, ShiftSquaresTheShapeWhileItIsDraggedAndTheKeysChooseTheShapes) {
    QTest::keyClick(painter, Qt::Key_E);
    EXPECT_EQ(grid->tool(), ui::PaintGrid::Tool::Ellipse);
    QTest::mousePress(grid, Qt::LeftButton, {}, at(0, 0));
    move(at(4, 2), Qt::ShiftModifier);
    // The drag spans 5 columns and 3 rows. Shift takes the longer side for both, giving 5 by 5
    // although the pointer is in row 2.
    const std::string circle = rows({".###.", "#...#", "#...#", "#...#", ".###."});
    EXPECT_EQ(drawn(), circle) << "shown held as it is dragged";
    // No mouse move follows the key, so the grid itself must redraw the shape from the last
    // pointer position when Shift goes up or down.
    QTest::keyRelease(grid, Qt::Key_Shift);
    EXPECT_EQ(drawn(), rows({".###.", "#...#", ".###."})) << "let go of Shift mid-drag";
    QTest::keyPress(grid, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(drawn(), circle);
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::ShiftModifier, at(4, 2));
    EXPECT_EQ(drawn(), circle) << "placed on release";

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ui::PaintGrid::Tool tool;
        const char* button;
    };
    // The plain ellipse comes last, after the filled tools, so the key without Shift must really
    // switch back and the button must follow.
    const Case cases[] = {
        {Qt::Key_E, Qt::ShiftModifier, ui::PaintGrid::Tool::FilledEllipse, "ToolFilledEllipse"},
        {Qt::Key_R, Qt::ShiftModifier, ui::PaintGrid::Tool::FilledRect, "ToolFilledRect"},
        {Qt::Key_E, Qt::NoModifier, ui::PaintGrid::Tool::Ellipse, "ToolEllipse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::keyClick(painter, c.key, c.modifiers);
        EXPECT_EQ(grid->tool(), c.tool);
        EXPECT_TRUE(painter->findChild<QAbstractButton*>(QLatin1String(c.button))->isChecked());
    }
    // One undo empties the frame: the redraws during the drag and the tool changes after it have
    // added no steps of their own.
    painter->undo();
    EXPECT_EQ(drawn(), rows({}));
}

TEST_F(PainterToolsTest, PatternsAndThePixelPerfectPen) {
    auto* pattern = painter->findChild<QComboBox*>(QStringLiteral("Pattern"));
    pattern->setCurrentIndex(pattern->findText(QStringLiteral("市松 50%")));
    QTest::keyClick(painter, Qt::Key_R, Qt::ShiftModifier);
    EXPECT_TRUE(status().contains(QStringLiteral("模様 市松 50%"))) << status().toStdString();
    drag(at(0, 0), at(3, 1));
    drag(at(4, 0), at(5, 1)); // a second box beside it continues the checker
    // The checker sets the dots where x + y is even: (0, 0), (2, 0), (1, 1) and (3, 1) from the
    // first box, (4, 0) and (5, 1) from the second. Two undos are then needed, one for each box.
    EXPECT_EQ(drawn(), rows({"#.#.#.", ".#.#.#"}));
    painter->undo();
    painter->undo();

    // The pen: on by default, the corner of an L is left out; P turns it off.
    auto* perfect = painter->findChild<QCheckBox*>(QStringLiteral("PixelPerfect"));
    EXPECT_TRUE(perfect->isChecked());
    // The checker must go before the pen is tried, or its gaps would be mixed up with the corners
    // that the pen leaves out.
    pattern->setCurrentIndex(0);
    QTest::keyClick(painter, Qt::Key_B);
    // Walks five dots down a staircase, moving one dot sideways or down at a time, so that (1, 8)
    // and (2, 9) are corners.
    const auto stairs = [&] {
        QTest::mousePress(grid, Qt::LeftButton, {}, at(0, 8));
        for (const QPoint p : {at(1, 8), at(1, 9), at(2, 9), at(2, 10)}) {
            move(p, Qt::NoModifier);
        }
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at(2, 10));
    };
    stairs();
    // Only the diagonal (0, 8), (1, 9), (2, 10) remains. With the option off, the same walk below
    // keeps all five dots.
    EXPECT_EQ(drawn(), rows({"", "", "", "", "", "", "", "", "#", ".#", "..#"}));
    painter->undo();
    QTest::keyClick(painter, Qt::Key_P);
    EXPECT_FALSE(perfect->isChecked());
    stairs();
    EXPECT_EQ(drawn(), rows({"", "", "", "", "", "", "", "", "##", ".##", "..#"}));
}
