// The frame painter as a user drives it: strokes with the mouse and the
// keyboard, its own undo, and OK or Cancel.

#include "ui/frame_painter.h"

#include "main_window_fixture.h"

#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/frame_cell.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Drives the painter through its widgets: the fixture opens it from a frame cell's menu, mouse and
// key events go to its grid and buttons, and the tests read the result from the painter, the
// document's history and the pet table. The painter works on its own copy with its own undo, and a
// drawing reaches the table through OK, as one step of the document's history. Leaving by another
// way with a drawing raises a question, which the tests answer ahead through
// dialogs.discardDrawing. WholePetPainterTest builds on the same helpers for work across several
// frames, with the keyboard focus set on the grid.
class PainterTest : public MainWindowTest {
  protected:
    // Goes through the cell's menu as a user does, then looks the painter up among the window's
    // children, so the window owns it and not the caller. An ASSERT cannot stand in a function
    // that returns a value, so a failure here still returns null and callers check the pointer
    // again.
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
        // The dots take d * 16 pixels and the rest is split evenly as a margin, which has to match
        // how the grid centres itself. With a width of 330 and dots of 20 the margin is 5, so
        // column 3 has its centre at 5 + 60 + 10 = 75.
        const int left = (grid->width() - d * 16) / 2;
        const int top = (grid->height() - d * 16) / 2;
        return {left + x * d + d / 2, top + y * d + d / 2};
    }
    // The name must belong to a QPushButton; the tool and strip buttons are found by other types.
    // Events are settled before returning, so after OK or an accepted Cancel the painter may be
    // gone and its pointer must not be used again.
    static void press(QWidget* w, const char* button) {
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        settle();
    }
    // Adds 1 for each black dot of the 256 and leaves the header bytes out, so a blank frame gives
    // 0 and an inverted frame with one dot gives 255.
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
    // Written straight into the table before the painter opens, so no undo step is made. 0x81
    // reads the same from either end, so the check does not depend on which bit is the top dot.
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
    // close() returns false when the close event is ignored, so the window outlives the attempt
    // and the painter on it stays usable for the Cancel below.
    EXPECT_FALSE(window->close()) << "the main window's close box is ignored";
    press(painter, "CancelButton");
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));
}

TEST_F(PainterTest, AFastDragPaintsEveryDotOnTheWay) {
    ui::FramePainter* painter = openPainter(0);
    ASSERT_TRUE(painter);
    ui::PaintGrid* grid = painter->grid();
    grid->setPixelPerfect(false); // every dot of the path, corners too
    // Two moves far apart, as a fast mouse reports them.
    QTest::mousePress(grid, Qt::LeftButton, {}, at(grid, 1, 1));
    // One event jumps 13 columns and 5 rows. Painting just the dots under the events would leave
    // three: (1, 1), (14, 6) and (14, 15).
    QTest::mouseMove(grid, at(grid, 14, 6));
    QTest::mouseMove(grid, at(grid, 14, 15));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, at(grid, 14, 15));
    FrameData expected{};
    drawLine(expected, 1, 1, 14, 6, true);
    drawLine(expected, 14, 6, 14, 15, true);
    // Compared dot by dot, because the expected frame never gets its header stamped and a
    // comparison of whole frames would include those bytes.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(frameDot(painter->frame(), x, y), frameDot(expected, x, y)) << x << "," << y;
        }
    }
    // The right button paints white; tools draw their shapes.
    QTest::mouseClick(grid, Qt::RightButton, {}, at(grid, 14, 10));
    // (14, 10) lies on the second line, from (14, 6) down to (14, 15), so it was black until this
    // click.
    EXPECT_FALSE(frameDot(painter->frame(), 14, 10));
    QTest::mouseClick(painter->findChild<QWidget*>(QStringLiteral("ToolFilledRect")),
                      Qt::LeftButton);
    // The nine dots from (3, 10) to (5, 12) lie below the first line and left of the second, so
    // they start white and the rectangle alone can turn them black.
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
    // Pet 2 is filled with a nonzero byte so that its frames are not blank: a write that strays
    // outside the slot, or a Clear that misses part of it, shows up in the comparison below.
    open(makeFile(QStringLiteral("pets.MKC"), 3, [](PetTable& t) { t.PetImage[2].fill(0x11); }));
    find("Combo_Petnum")->select(1);
    // A real copy, since pets() gives access to the live table and would follow the edits it is
    // meant to be compared with.
    const auto before = std::make_unique<PetTable>(pets());

    for (const char* leave : {"CancelButton", "close box"}) {
        ui::FramePainter* painter = openPainter(5);
        ASSERT_TRUE(painter);
        QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 8, 8));
        dialogs.discardDrawing = {true};
        // The close box has no button to press, so close() stands in for it and settle() is called
        // here as press() would do.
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
    // Clear removes the filled pattern first, so what OK writes can be predicted in full: a
    // stamped header and the single dot (8, 8).
    painter->findChild<QPushButton*>(QStringLiteral("ClearButton"))->click();
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 8, 8));
    press(painter, "OkButton");
    EXPECT_TRUE(window->isEnabled());
    ASSERT_EQ(doc->history().count(), 1);
    FrameData expected{};
    stampHeader(expected);
    setFrameDot(expected, 8, 8, true);
    // Walks all image bytes of pet 2. Slot 5 runs from frameOffset(5) up to, but not including,
    // frameOffset(6); there the new frame is expected, header included, and elsewhere the old
    // bytes. ASSERT stops at the first difference instead of reporting each byte.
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
    // Focus and window shortcuts depend on the painter being the active window, so the activation
    // is processed before the grid asks for the focus.
    QApplication::setActiveWindow(painter);
    QApplication::processEvents();
    grid->setFocus();
    // Arrows move the cursor dot, Space toggles it: one step each.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    // The cursor starts at (0, 0): two steps right and one down give (2, 1), and one left later
    // gives (1, 1). The moves are no undo steps, as two undos below are enough to remove both
    // dots.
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
    // The redo brings back the first toggle, (2, 1). Inverting then leaves 256 - 1 = 255 dots, and
    // a single undo takes all of that back.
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
            // The undone step could still be redone, but the frames are as opened, and that
            // decides whether there is something to lose.
            painter->undo();
        }
        QTest::keyClick(painter, Qt::Key_Escape);
        settle();
        EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr) << drawAndUndo;
        EXPECT_EQ(dialogs.discardPrompts, 0) << drawAndUndo;
        EXPECT_TRUE(window->isEnabled()) << drawAndUndo;
        EXPECT_FALSE(doc->draft()) << drawAndUndo;
    }

    // A drawing: the close box, キャンセル and Esc ask; キャンセル in the
    // question keeps the painter and its drawing, 破棄 closes it.
    ui::FramePainter* painter = openPainter(3);
    ASSERT_TRUE(painter);
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 2, 2));
    const FrameData drawn = painter->frame();
    // The document keeps the drawing for the recovery until it is given or dropped.
    ASSERT_TRUE(doc->draft());
    EXPECT_EQ(doc->draft()->pet, doc->currentPet());
    // The draft holds the frame with its header stamped, so the copy taken from the painter is
    // stamped too before the whole frames are compared.
    FrameData kept = drawn;
    stampHeader(kept);
    EXPECT_TRUE(frameOf(doc->draft()->image, 3) == kept);
    const std::function<void()> leaves[] = {
        [&] { painter->close(); },
        [&] { press(painter, "CancelButton"); },
        [&] { QTest::keyClick(painter, Qt::Key_Escape); },
    };
    int asked = 0;
    for (const auto& leave : leaves) {
        // Set afresh for each way out: one answer, false, which refuses to discard. The count
        // going up by exactly one shows that no way out asks twice.
        dialogs.discardDrawing = {false};
        leave();
        settle();
        EXPECT_EQ(dialogs.discardPrompts, ++asked);
        // ASSERT, because the next round uses the same painter pointer and must not run if the
        // painter has closed.
        ASSERT_EQ(window->findChild<ui::FramePainter*>(), painter);
        EXPECT_TRUE(painter->frame() == drawn);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_TRUE(doc->draft());
    }
    const auto before = std::make_unique<PetTable>(pets());
    dialogs.discardDrawing = {true};
    QTest::keyClick(painter, Qt::Key_Escape);
    settle();
    EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr);
    EXPECT_TRUE(pets().PetImage == before->PetImage);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(doc->draft());

    // OK writes without asking.
    painter = openPainter(3);
    ASSERT_TRUE(painter);
    QTest::mouseClick(painter->grid(), Qt::LeftButton, {}, at(painter->grid(), 2, 2));
    press(painter, "OkButton");
    // Three refusals and one accepted discard make four prompts; OK adds none.
    EXPECT_EQ(dialogs.discardPrompts, asked + 1);
    EXPECT_EQ(doc->history().count(), 1);
    EXPECT_FALSE(doc->draft());
}

namespace {

// A painter on pet 1 with the keyboard on its grid.
class WholePetPainterTest : public PainterTest {
  protected:
    // Both pointers are valid only while that painter is open. A test that closes it has to call
    // openOn() again before using them.
    ui::FramePainter* painter = nullptr;
    ui::PaintGrid* grid = nullptr;
    void openOn(int slot) {
        painter = openPainter(slot);
        // A failing ASSERT here leaves openOn() but not the test that called it.
        ASSERT_TRUE(painter);
        grid = painter->grid();
        QApplication::setActiveWindow(painter);
        QApplication::processEvents();
        grid->setFocus();
    }
    // Toggles dot (x, y) of the frame shown, as Space at the cursor does.
    void toggle(int x, int y) {
        // The loops end only when the cursor arrives, so x and y must lie in 0..15 and the arrow
        // keys must be moving the cursor. With a selection they move the selected dots instead.
        // Only the final Space is a step of the undo.
        while (grid->cursorDot().x() > x)
            QTest::keyClick(grid, Qt::Key_Left);
        while (grid->cursorDot().x() < x)
            QTest::keyClick(grid, Qt::Key_Right);
        while (grid->cursorDot().y() > y)
            QTest::keyClick(grid, Qt::Key_Up);
        while (grid->cursorDot().y() < y)
            QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Space);
    }
    // Reads the document's table, which stays as it was until OK; painter->frameAt() gives the
    // drawing not yet saved.
    FrameData storedFrame(int slot) { return frameOf(pets().PetImage[1], slot); }
};

} // namespace

TEST_F(WholePetPainterTest, SwitchingFramesKeepsEachDrawingAndOneUndoCoversThemAll) {
    openOn(0);
    toggle(1, 1);
    QTest::keyClick(painter, Qt::Key_PageDown);
    EXPECT_EQ(painter->slot(), 1);
    EXPECT_TRUE(painter->windowTitle().endsWith(QStringLiteral("ペット1 前向き_2")));
    toggle(2, 2);
    QTest::mouseClick(painter->findChild<QWidget*>(QStringLiteral("Strip(5)")), Qt::LeftButton);
    EXPECT_EQ(painter->slot(), 5);
    toggle(3, 3);
    QTest::keyClick(painter, Qt::Key_PageUp);
    EXPECT_EQ(painter->slot(), 4);
    // Each pair is a slot and the x of its dot on the diagonal, as in slot 5 with (3, 3). The
    // count of 1 shows that no drawing leaked into another frame.
    for (const auto& [slot, x] : {std::pair{0, 1}, {1, 2}, {5, 3}}) {
        EXPECT_TRUE(frameDot(painter->frameAt(slot), x, x)) << slot;
        EXPECT_EQ(dots(painter->frameAt(slot)), 1) << slot;
    }
    // Undo goes back through the frames in the order they were drawn.
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    // Slot 4 was on show, but the last step was made in slot 5, so the undo also switches to the
    // frame it changes. The next one jumps to slot 1 in the same way.
    EXPECT_EQ(painter->slot(), 5);
    EXPECT_EQ(dots(painter->frameAt(5)), 0);
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(painter->slot(), 1);
    EXPECT_EQ(dots(painter->frameAt(1)), 0);
    QTest::keyClick(painter, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(dots(painter->frameAt(1)), 1);
    EXPECT_EQ(dots(painter->frameAt(0)), 1);
    dialogs.discardDrawing.push_back(true); // frames were drawn: it asks
    press(painter, "CancelButton");
    // An empty queue shows that the question was really asked and took the answer. Slots 0 and 1
    // still hold a dot each at this point.
    EXPECT_TRUE(dialogs.discardDrawing.empty());
    EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr);
}

TEST_F(WholePetPainterTest, OkWritesEveryChangedFrameAsOneStep) {
    const auto before = std::make_unique<PetTable>(pets());
    openOn(2);
    toggle(4, 4);
    painter->switchTo(7);
    toggle(5, 5);
    painter->switchTo(8); // looked at, not drawn on
    press(painter, "OkButton");
    EXPECT_EQ(doc->history().count(), 1);
    // The text names slot 2 by its caption and counts slot 7 as one further frame. Slot 8 was
    // shown but not changed, so it is not counted.
    EXPECT_EQ(doc->history().undoText(), QStringLiteral("ドット編集（怒り ほか 1 コマ）"));
    EXPECT_TRUE(frameDot(storedFrame(2), 4, 4));
    EXPECT_TRUE(frameDot(storedFrame(7), 5, 5));
    for (int s : {0, 1, 3, 4, 5, 6, 8})
        EXPECT_TRUE(storedFrame(s) == frameOf(before->PetImage[1], s)) << s;
    doc->history().undo();
    EXPECT_TRUE(pets().PetImage == before->PetImage);
}

TEST_F(WholePetPainterTest, ThePreviewRunsTheDrawingBeforeItIsSaved) {
    openOn(0);
    toggle(6, 6);
    // 正面 shows slot 0 in one of the two phases.
    for (int tick = 0; tick < 2; ++tick) {
        painter->nextPreviewPhase();
        const QImage shown = painter->livePreview(0)->pixmap().toImage();
        // Images of different formats never compare equal, so the expected picture is converted to
        // the format the label's pixmap gives back. The test does not rely on which phase comes
        // first and accepts either frame at each tick.
        const bool frontShown =
            shown == frameImage(painter->frame(), 2).convertToFormat(shown.format());
        const bool secondShown =
            shown == frameImage(painter->frameAt(1), 2).convertToFormat(shown.format());
        EXPECT_TRUE(frontShown || secondShown) << tick;
        if (frontShown) {
            EXPECT_EQ(dots(painter->frame()), 1);
        }
    }
    EXPECT_TRUE(dots(storedFrame(0)) == 0) << "nothing saved yet";
}

TEST_F(WholePetPainterTest, SelectionsMoveCutPasteClearAndMirror) {
    struct Case {
        const char* name;
        std::function<void(ui::FramePainter*, ui::PaintGrid*)> act;
        std::vector<QPoint> dotsAfter; // besides (12, 12), which no case touches
        // Cutting changes the frame and so does pasting, which makes two steps; copying changes
        // nothing, so copy and paste make one.
        int steps = 1;                 // of the painter's undo
    };
    // Each case starts with dot (2, 3) in the top left corner of a selection over columns 2..4 and
    // rows 3..5. Mirrored within it, x becomes 2 + 4 - 2 = 4; flipped, y becomes 3 + 5 - 3 = 5. A
    // paste puts the corner of the copied block at the corner of the new selection, so the dot
    // lands on (9, 10) or (0, 0).
    const Case cases[] = {
        {"arrow right", [](auto*, auto* g) { QTest::keyClick(g, Qt::Key_Right); }, {{3, 3}}},
        {"delete", [](auto* p, auto*) { QTest::keyClick(p, Qt::Key_Delete); }, {}},
        {"mirror", [](auto* p, auto*) { press(p, "MirrorButton"); }, {{4, 3}}},
        {"flip", [](auto* p, auto*) { press(p, "FlipButton"); }, {{2, 5}}},
        {"cut and paste elsewhere",
         [](auto* p, auto* g) {
             QTest::keyClick(p, Qt::Key_X, Qt::ControlModifier);
             g->setSelection(QRect(9, 10, 3, 3));
             QTest::keyClick(p, Qt::Key_V, Qt::ControlModifier);
         },
         {{9, 10}},
         2},
        {"copy and paste elsewhere",
         [](auto* p, auto* g) {
             QTest::keyClick(p, Qt::Key_C, Qt::ControlModifier);
             g->setSelection(QRect(0, 0, 1, 1));
             QTest::keyClick(p, Qt::Key_V, Qt::ControlModifier);
         },
         {{2, 3}, {0, 0}}},
    };
    for (const Case& c : cases) {
        openOn(0);
        FrameData start{};
        setFrameDot(start, 2, 3, true);
        // This dot lies outside the selections used, so it must stay. If the whole frame were
        // mirrored it would go to (3, 12), and if flipped to (12, 3).
        setFrameDot(start, 12, 12, true);
        grid->setFrame(start);
        QTest::keyClick(painter, Qt::Key_S);
        grid->setSelection(QRect(2, 3, 3, 3));
        c.act(painter, grid);
        std::vector<QPoint> expected = c.dotsAfter;
        expected.push_back({12, 12});
        // The count together with the check of each expected dot proves the exact set, so an extra
        // dot fails as well as a missing one.
        EXPECT_EQ(dots(painter->frame()), static_cast<int>(expected.size())) << c.name;
        for (const QPoint& d : expected)
            EXPECT_TRUE(frameDot(painter->frame(), d.x(), d.y()))
                << c.name << " " << d.x() << "," << d.y();
        for (int i = 0; i < c.steps; ++i)
            QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(painter->frame() == start) << c.name;
        // The undos lead back to the start frame set above, not to the blank frame that was
        // opened, so closing still asks.
        dialogs.discardDrawing.push_back(true);
        painter->close();
        settle();
    }
}

TEST_F(WholePetPainterTest, ZoomKeepsTheDotUnderThePointer) {
    openOn(0);
    painter->resize(700, 500);
    settle();
    painter->zoomBy(1, grid->rect().center()); // from the fitted size, zoomed once
    painter->grid()->setZoom(32);
    settle();
    const QWidget* viewport = grid->parentWidget();
    for (const QPoint onScreen : {QPoint(100, 120), QPoint(250, 60)}) {
        // The point is fixed in the viewport and mapped into the grid, because the grid itself
        // moves when it is zoomed or scrolled.
        const QPoint inGrid = grid->mapFrom(viewport, onScreen);
        const QPoint dot = grid->dotAt(inGrid);
        QWheelEvent wheel(inGrid, grid->mapToGlobal(inGrid), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &wheel);
        settle();
        EXPECT_EQ(grid->dotSize(), 64);
        // Mapped anew after the zoom. A pointer 100 pixels into the dots is on dot 3 at size 32;
        // at size 64 that spot is 200 pixels in, so the view has to shift by 100 to keep the dot
        // there.
        EXPECT_EQ(grid->dotAt(grid->mapFrom(viewport, onScreen)), dot)
            << onScreen.x() << "," << onScreen.y();
        grid->setZoom(32);
        settle();
    }
    QTest::keyClick(painter, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(grid->zoom(), 0);
}

TEST_F(WholePetPainterTest, TheStatusNamesTheDotsShownAndTheStripsButtonsAreEven) {
    openOn(0);
    auto* status = painter->findChild<QLabel*>(QStringLiteral("StatusLine"));
    ASSERT_NE(status, nullptr);
    struct Step {
        const char* what;
        std::function<void()> take;
    };
    // The steps run in order on one painter, each starting from the size and zoom the one before
    // it left.
    const Step steps[] = {
        {"opened", [] {}},
        {"a larger window", [&] { painter->resize(900, 720); }},
        {"Ctrl++", [&] { QTest::keyClick(painter, Qt::Key_Plus, Qt::ControlModifier); }},
        {"Ctrl+-", [&] { QTest::keyClick(painter, Qt::Key_Minus, Qt::ControlModifier); }},
        {"Ctrl+0", [&] { QTest::keyClick(painter, Qt::Key_0, Qt::ControlModifier); }},
        {"a smaller window", [&] { painter->resize(640, 480); }},
    };
    for (const Step& step : steps) {
        step.take();
        settle();
        // Compared with the grid's own dot size rather than a fixed number, since the fitted size
        // depends on the window.
        EXPECT_TRUE(status->text().endsWith(QStringLiteral("倍率 %1").arg(grid->dotSize())))
            << step.what << ": " << status->text().toStdString() << " over dots of "
            << grid->dotSize();
    }

    const int width = painter->findChild<QToolButton*>(QStringLiteral("Strip(0)"))->width();
    for (int s = 1; s < FrameCount; ++s) {
        EXPECT_EQ(painter->findChild<QToolButton*>(QStringLiteral("Strip(%1)").arg(s))->width(),
                  width)
            << frameCaptionText(s).toStdString();
    }
}

TEST_F(WholePetPainterTest, ToolKeysAndTheirTooltips) {
    openOn(0);
    struct Key {
        Qt::Key key;
        const char* button;
        ui::PaintGrid::Tool tool;
    };
    // The pen comes last on purpose of the clicks below, which need a tool that paints single
    // dots.
    const Key keys[] = {
        {Qt::Key_L, "ToolLine", ui::PaintGrid::Tool::Line},
        {Qt::Key_R, "ToolRect", ui::PaintGrid::Tool::Rect},
        {Qt::Key_F, "ToolFill", ui::PaintGrid::Tool::Fill},
        {Qt::Key_S, "ToolSelect", ui::PaintGrid::Tool::Select},
        {Qt::Key_B, "ToolPen", ui::PaintGrid::Tool::Pen},
    };
    for (const Key& k : keys) {
        QTest::keyClick(painter, k.key);
        auto* button = painter->findChild<QAbstractButton*>(QLatin1String(k.button));
        EXPECT_TRUE(button->isChecked()) << k.button;
        EXPECT_EQ(grid->tool(), k.tool) << k.button;
        EXPECT_TRUE(
            button->toolTip().contains(QStringLiteral("(%1)").arg(QKeySequence(k.key).toString())))
            << k.button;
    }
    // X alone swaps the colours of the two buttons; with Ctrl it cuts.
    QTest::keyClick(painter, Qt::Key_X);
    EXPECT_FALSE(grid->blackOnLeft());
    QTest::mouseClick(grid, Qt::LeftButton, {}, at(grid, 7, 7));
    EXPECT_FALSE(frameDot(painter->frame(), 7, 7)) << "the left button paints white after X";
    QTest::mouseClick(grid, Qt::RightButton, {}, at(grid, 7, 7));
    EXPECT_TRUE(frameDot(painter->frame(), 7, 7));
    QTest::keyClick(painter, Qt::Key_I);
    // The right click left exactly one black dot, so inverting gives 255.
    EXPECT_EQ(dots(painter->frame()), 255);
    QTest::keyClick(painter, Qt::Key_G);
    EXPECT_FALSE(grid->gridLines());
    // Sent with no button held, so it is a hover that updates the status line and paints nothing.
    QMouseEvent hover(QEvent::MouseMove, at(grid, 3, 4), grid->mapToGlobal(at(grid, 3, 4)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &hover);
    EXPECT_TRUE(painter->findChild<QLabel*>(QStringLiteral("StatusLine"))
                    ->text()
                    .startsWith(QStringLiteral("(3, 4)")));
}

TEST_F(WholePetPainterTest, ANewStepAfterAnUndoDropsTheRedoOnEveryFrame) {
    openOn(0);
    toggle(1, 1);
    painter->switchTo(3);
    toggle(2, 2);
    painter->switchTo(6);
    // Undo goes back to frame 3; a new step there ends the way forward.
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(painter->slot(), 3);
    // The undo has already switched from slot 6 to slot 3, so this dot goes into slot 3 and takes
    // the place of the undone (2, 2) in the history.
    toggle(4, 4);
    QTest::keyClick(painter, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(frameDot(painter->frameAt(3), 2, 2)) << "the undone step stays undone";
    EXPECT_TRUE(frameDot(painter->frameAt(3), 4, 4));
    // Two undos bring every frame back as opened: nothing to ask.
    painter->switchTo(8);
    // Two steps are left: (4, 4) in slot 3 and (1, 1) in slot 0. Undoing both ends on slot 0,
    // though slot 8 was on show.
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(painter, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(painter->slot(), 0);
    for (int s = 0; s < FrameCount; ++s)
        EXPECT_TRUE(painter->frameAt(s) == storedFrame(s)) << s;
    press(painter, "CancelButton");
    EXPECT_EQ(dialogs.discardPrompts, 0);
    EXPECT_EQ(window->findChild<ui::FramePainter*>(), nullptr);
}
