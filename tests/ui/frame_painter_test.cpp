// The frame painter as a user drives it: strokes with the mouse and the
// keyboard, its own undo, and OK or Cancel.

#include "ui/frame_painter.h"

#include "main_window_fixture.h"

#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/frame_cell.h"

#include <QApplication>
#include <QMenu>
#include <QUndoStack>
#include <QWindow>

using namespace mokorin;
using namespace mokorin::test;

namespace {

class PainterTest : public MainWindowTest {
  protected:
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    ui::FramePainter* openPainter(int slot) {
        std::unique_ptr<QMenu> menu(window->cellMenu(slot));
        menu->findChild<QAction*>(QStringLiteral("mnuPaint"))->trigger();
        auto* painter = window->findChild<ui::FramePainter*>();
        EXPECT_NE(painter, nullptr);
        return painter;
    }
    // The centre of dot (x, y) on the grid.
    static QPoint at(ui::PaintGrid* grid, int x, int y) {
        const int d = grid->dotSize();
        const int left = (grid->width() - d * 16) / 2;
        const int top = (grid->height() - d * 16) / 2;
        return {left + x * d + d / 2, top + y * d + d / 2};
    }
    static void press(QWidget* w, const char* button) {
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        settle();
    }
    static int dots(const FrameData& f) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                n += frameDot(f, x, y);
        return n;
    }
};

} // namespace

TEST_F(PainterTest, OpensOwnedByADisabledMainWindowOnACopyOfTheFrame) {
    pets().PetImage[1][frameOffset(2) + 4] = 0x81; // column 0: dots 0 and 7
    ui::FramePainter* painter = openPainter(2);
    ASSERT_TRUE(painter);
    EXPECT_TRUE(painter->windowTitle().startsWith(QStringLiteral("ドット編集")));
    EXPECT_EQ(painter->windowType(), Qt::Dialog);
    EXPECT_EQ(painter->windowHandle()->transientParent(), window->windowHandle());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(frameDot(painter->frame(), 0, 0) && frameDot(painter->frame(), 0, 7));
    EXPECT_GE(painter->grid()->dotSize(), 16);
    painter->resize(painter->width() + 200, painter->height() + 200);
    settle();
    EXPECT_GT(painter->grid()->dotSize(), 16) << "the grid grows with the window";
    EXPECT_FALSE(window->close()) << "the main window's close box is ignored";
    press(painter, "CancelButton");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));
}

TEST_F(PainterTest, AFastDragPaintsEveryDotOnTheWay) {
    ui::FramePainter* painter = openPainter(0);
    ASSERT_TRUE(painter);
    ui::PaintGrid* grid = painter->grid();
    // Two moves far apart, as a fast mouse reports them.
    QTest::mousePress(grid, Qt::LeftButton, {}, at(grid, 1, 1));
    QTest::mouseMove(grid, at(grid, 14, 6));
    QTest::mouseMove(grid, at(grid, 14, 15));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at(grid, 14, 15));
    FrameData expected{};
    drawLine(expected, 1, 1, 14, 6, true);
    drawLine(expected, 14, 6, 14, 15, true);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(frameDot(painter->frame(), x, y), frameDot(expected, x, y)) << x << "," << y;
        }
    }
    // The right button paints white; tools draw their shapes.
    QTest::mouseClick(grid, Qt::RightButton, {}, at(grid, 14, 10));
    EXPECT_FALSE(frameDot(painter->frame(), 14, 10));
    QTest::mouseClick(painter->findChild<QWidget*>(QStringLiteral("ToolFilledRect")),
                      Qt::LeftButton);
    QTest::mousePress(grid, Qt::LeftButton, {}, at(grid, 3, 10));
    QTest::mouseMove(grid, at(grid, 5, 12));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at(grid, 5, 12));
    for (int y = 10; y <= 12; ++y)
        for (int x = 3; x <= 5; ++x)
            EXPECT_TRUE(frameDot(painter->frame(), x, y)) << x << "," << y;
    dialogs.discardDrawing = {true};
    press(painter, "CancelButton");
}

TEST_F(PainterTest, OkWritesOnlyItsSlotAsOneStepAndCancelNothing) {
    open(makeFile(QStringLiteral("pets.MKC"), 3, [](PetTable& t) { t.PetImage[2].fill(0x11); }));
    find("Combo_Petnum")->select(1);
    const auto before = std::make_unique<PetTable>(pets());

    for (const char* leave : {"CancelButton", "close box"}) {
        ui::FramePainter* painter = openPainter(5);
        ASSERT_TRUE(painter);
        QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 8, 8));
        dialogs.discardDrawing = {true};
        if (std::string(leave) == "close box") {
            EXPECT_TRUE(painter->close());
            settle();
        } else {
            press(painter, leave);
        }
        EXPECT_TRUE(pets().PetImage == before->PetImage) << leave;
        EXPECT_EQ(doc->history().count(), 0) << leave;
    }

    ui::FramePainter* painter = openPainter(5);
    ASSERT_TRUE(painter);
    painter->findChild<QPushButton*>(QStringLiteral("ClearButton"))->click();
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 8, 8));
    press(painter, "OkButton");
    EXPECT_TRUE(window->isEnabled());
    ASSERT_EQ(doc->history().count(), 1);
    FrameData expected{};
    stampHeader(expected);
    setFrameDot(expected, 8, 8, true);
    for (int i = 0; i < ImageBytes; ++i) {
        const bool inSlot = i >= frameOffset(5) && i < frameOffset(6);
        ASSERT_EQ(pets().imageByte(2, i),
                  inSlot ? expected[std::size_t(i - frameOffset(5))] : before->imageByte(2, i))
            << i;
    }
    EXPECT_TRUE(pets().PetImage[1] == before->PetImage[1]);
    // The cell shows the new frame.
    const QImage shown = window->frameCell(5)->picture();
    EXPECT_EQ(shown.pixel(8, 8), qRgb(0, 0, 0));
    EXPECT_NE(shown.pixel(7, 8), qRgb(0, 0, 0));

    window->mnuUndo->trigger();
    EXPECT_TRUE(pets().PetImage == before->PetImage);
}

TEST_F(PainterTest, ItsOwnUndoAndTheKeyboard) {
    ui::FramePainter* painter = openPainter(0);
    ASSERT_TRUE(painter);
    ui::PaintGrid* grid = painter->grid();
    QApplication::setActiveWindow(painter);
    QApplication::processEvents();
    grid->setFocus();
    // Arrows move the cursor dot, Space toggles it: one step each.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(frameDot(painter->frame(), 2, 1));
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(frameDot(painter->frame(), 1, 1));
    EXPECT_EQ(dots(painter->frame()), 2);

    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dots(painter->frame()), 1);
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dots(painter->frame()), 0);
    QTest::keyClick(painter, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(dots(painter->frame()), 1);
    // A whole-frame action is a step too.
    painter->findChild<QPushButton*>(QStringLiteral("InvertButton"))->click();
    EXPECT_EQ(dots(painter->frame()), 255);
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(dots(painter->frame()), 1);
    press(painter, "CancelButton");
    EXPECT_EQ(doc->history().count(), 0) << "the painter's history ends with it";
}

TEST_F(PainterTest, AsksBeforeThrowingAwayADrawing) {
    // Unchanged, or drawn and undone: nothing to lose, nothing asked.
    for (const bool drawAndUndo : {false, true}) {
        ui::FramePainter* painter = openPainter(3);
        ASSERT_TRUE(painter);
        if (drawAndUndo) {
            QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 2, 2));
            painter->undo();
        }
        QTest::keyClick(painter, Qt::Key_Escape);
        settle();
        EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr) << drawAndUndo;
        EXPECT_EQ(dialogs.discardPrompts, 0) << drawAndUndo;
        EXPECT_TRUE(window->isEnabled()) << drawAndUndo;
    }

    // A drawing: the close box, キャンセル and Esc ask; キャンセル in the
    // question keeps the painter and its drawing, 破棄 closes it.
    ui::FramePainter* painter = openPainter(3);
    ASSERT_TRUE(painter);
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 2, 2));
    const FrameData drawn = painter->frame();
    const std::function<void()> leaves[] = {
        [&] { painter->close(); },
        [&] { press(painter, "CancelButton"); },
        [&] { QTest::keyClick(painter, Qt::Key_Escape); },
    };
    int asked = 0;
    for (const auto& leave : leaves) {
        dialogs.discardDrawing = {false};
        leave();
        settle();
        EXPECT_EQ(dialogs.discardPrompts, ++asked);
        ASSERT_EQ(window->findChild<ui::FramePainter*>(), painter);
        EXPECT_TRUE(painter->frame() == drawn);
        EXPECT_FALSE(window->isEnabled());
    }
    const auto before = std::make_unique<PetTable>(pets());
    dialogs.discardDrawing = {true};
    QTest::keyClick(painter, Qt::Key_Escape);
    settle();
    EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr);
    EXPECT_TRUE(pets().PetImage == before->PetImage);
    EXPECT_TRUE(window->isEnabled());

    // OK writes without asking.
    painter = openPainter(3);
    ASSERT_TRUE(painter);
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 2, 2));
    press(painter, "OkButton");
    EXPECT_EQ(dialogs.discardPrompts, asked + 1);
    EXPECT_EQ(doc->history().count(), 1);
}
