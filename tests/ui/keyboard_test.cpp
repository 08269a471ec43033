// Keys as on any desktop: Esc closes the secondary windows as their close
// box does, digits pick entries in lists, the overview's tiles are walked
// with the arrows, and new windows open over the main window.

#include "main_window_fixture.h"

#include "document/pet_document.h"
#include "ui/pet_overview_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QUndoStack>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Tests keyboard use of the main window and of the windows opened from it. The tests open a window
// by its menu action or button, let pending events settle, make it active and send keys straight
// to the widget that should have the focus. Results are read from the widgets and from the
// document, whose undo count shows whether a key changed any data. Windows and editors may be
// deleted when they close, so later checks use guarded pointers or look them up again by name.
class KeyboardTest : public MainWindowTest {
  protected:
    QWidget* openSecondary(const std::function<void()>& open, const char* name) {
        open();
        settle();
        // The active window is only a fallback, and only if it isn't the main window. A visible
        // top-level window with the expected name takes its place in the loop below; the result is
        // null if neither is found.
        auto* w = QApplication::activeWindow() && QApplication::activeWindow() != window.get()
                      ? QApplication::activeWindow()
                      : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name) && top->isVisible()) {
                w = top;
            }
        }
        return w;
    }
};

} // namespace

TEST_F(KeyboardTest, EscClosesEachSecondaryWindowAsItsCloseBoxDoes) {
    for (const OwnedWindowCase& c : ownedWindows(*window)) {
        QWidget* w = openSecondary(c.open, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_FALSE(window->isEnabled()) << c.name;
        QApplication::setActiveWindow(w);
        // QTest hands the key to the widget it is given, whatever has the focus, so the focused
        // child is chosen here to let Esc travel up from it as a typed key would.
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(window->isEnabled()) << c.name << ": given back as by its close box";
        // Looks through the windows still alive instead of asking w, which may have been deleted
        // on closing.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(top->objectName() == QLatin1String(c.name) && top->isVisible()) << c.name;
        }
    }
    // Opening these windows and leaving them with Esc has recorded no undo step.
    EXPECT_EQ(doc->history().count(), 0);
}

// The overview and the table leave the main window enabled; Esc closes them
// too, from any of their controls that has no use for it.
TEST_F(KeyboardTest, EscClosesTheOverviewAndTheTableAndOnlyCancelsACellsEdit) {
    open(makeFile(QStringLiteral("five.MKC"), 5));
    struct Case {
        const char* name;
        QAction* open;
        const char* focus; // the child that has the focus when Esc comes
    };
    // Each window is tried from several controls, since a search field, a list or a table could
    // keep Esc for itself and leave the window open.
    const Case cases[] = {
        {"PetOverview", window->mnuOverview, "PetTiles"},
        {"PetOverview", window->mnuOverview, "Search"},
        {"PetOverview", window->mnuOverview, "FrameChoice"},
        {"ParameterTable", window->mnuParamTable, "parameterTable"},
        {"ParameterTable", window->mnuParamTable, "filterText"},
    };
    for (const Case& c : cases) {
        c.open->trigger();
        // The action has already been triggered, so the opener is empty and the call only settles
        // events and finds the window. The guarded pointer turns null if closing deletes it, which
        // the check below accepts as closed.
        const QPointer<QWidget> w = openSecondary([] {}, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        QApplication::setActiveWindow(w);
        auto* target = w->findChild<QWidget*>(QLatin1String(c.focus));
        ASSERT_NE(target, nullptr) << c.focus;
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(!w || !w->isVisible()) << c.name << " from " << c.focus;
    }

    // Esc in a cell's editor drops the edit and leaves the table open.
    window->mnuParamTable->trigger();
    const QPointer<QWidget> table = openSecondary([] {}, "ParameterTable");
    ASSERT_NE(table, nullptr);
    QApplication::setActiveWindow(table);
    auto* view = table->findChild<QAbstractItemView*>(QStringLiteral("parameterTable"));
    const QModelIndex weight = view->model()->index(1, 2); // pet 2's first parameter
    view->setCurrentIndex(weight);
    view->setFocus();
    view->edit(weight);
    settle();
    const QPointer<QWidget> editor = table->findChild<QWidget*>(QStringLiteral("valuePicker"));
    ASSERT_NE(editor, nullptr);
    // Typing first gives the edit something to lose; the empty undo history below shows that the 9
    // never reached the document.
    QTest::keyClick(editor, Qt::Key_9);
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(table->isVisible()) << "the edit was cancelled, not the window";
    // A view may delete its editor later or only hide it, so either counts as gone.
    EXPECT_TRUE(!editor || !editor->isVisible()) << "the editor is gone";
    EXPECT_EQ(doc->history().count(), 0);
    // With no editor open, the same key sent to the table now closes the window.
    QTest::keyClick(view, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(!table || !table->isVisible()) << "a second Esc closes it";
}

TEST_F(KeyboardTest, DigitsPickEntriesInTheMainWindowsListsAndInAnOpenDropDown) {
    auto* weight = find(QStringLiteral("Combo_Weight"));
    weight->setFocus();
    QTest::keyClick(weight, Qt::Key_5);
    QTest::keyClick(weight, Qt::Key_0);
    // Digits typed one after the other form one number: 5 and then 0 select 50, not 0.
    EXPECT_EQ(weight->selected(), 50);
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 50) << "a choice, as with the mouse";
    auto* hour = find(QStringLiteral("Combo_GetupHour"));
    QTest::keyClick(hour, Qt::Key_3);
    QTest::keyClick(hour, Qt::Key_7); // no hour 37: a new number
    // 3 is an hour, but 37 isn't, so the 7 starts again by itself and replaces the 3.
    EXPECT_EQ(hour->selected(), 7);

    // This button opens Form2, whose lists are then found among the main window's children.
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    settle();
    auto* wisdom = window->findChild<SelectList*>(QStringLiteral("Combo_Chinou(0)"));
    ASSERT_NE(wisdom, nullptr);
    wisdom->showPopup();
    settle();
    QTest::keyClick(wisdom->view(), Qt::Key_5);
    QTest::keyClick(wisdom->view(), Qt::Key_0);
    // In the open list the digits only move the current row. Row and value agree here because the
    // entries count up from 0; Return then makes row 50 the selection.
    EXPECT_EQ(wisdom->view()->currentIndex().row(), 50);
    QTest::keyClick(wisdom->view(), Qt::Key_Return);
    settle();
    EXPECT_EQ(wisdom->selected(), 50);
}

TEST_F(KeyboardTest, TheOverviewsTilesAreWalkedWithArrowsAndEnterGoesThere) {
    open(makeFile(QStringLiteral("twelve.MKC"), 12));
    window->mnuOverview->trigger();
    ui::PetOverviewWindow* overview = ui::PetOverviewWindow::current();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    const QPoint overviewCentre = overview->frameGeometry().center();
    const QPoint mainCentre = window->frameGeometry().center();
    // The distance is the sum of the horizontal and vertical offsets; a few pixels are allowed for
    // rounding when the window is centred.
    EXPECT_LE((overviewCentre - mainCentre).manhattanLength(), 4) << "opens over the main window";
    QApplication::setActiveWindow(overview);
    ui::PetTiles* tiles = overview->tiles();
    EXPECT_EQ(overview->focusWidget(), tiles) << "the arrows walk the tiles from the start";
    // The number of columns depends on the window's size, so it is worked out from the tiles. If
    // tile 2 isn't to the right of tile 1 there is one column; otherwise a width of 400 with tiles
    // 90 wide gives 4.
    const int columns = tiles->tileRect(2).left() > tiles->tileRect(1).left()
                            ? std::max(1, tiles->width() / tiles->tileRect(1).width())
                            : 1;
    QTest::keyClick(tiles, Qt::Key_Right);
    QTest::keyClick(tiles, Qt::Key_Right);
    // Two steps from pet 1, where the focus starts, lead to pet 3.
    EXPECT_EQ(tiles->focusedPet(), 3);
    QTest::keyClick(tiles, Qt::Key_Down);
    // Down moves by one row of tiles: with 4 columns from 3 to 7. With 10 columns 13 would be past
    // the end, so the focus stops at pet 12.
    EXPECT_EQ(tiles->focusedPet(), std::min(12, 3 + columns));
    QTest::keyClick(tiles, Qt::Key_Return);
    // The arrows move only the focus within the overview; Return makes the focused pet the
    // document's current one.
    EXPECT_EQ(doc->currentPet(), std::min(12, 3 + columns));
    QTest::keyClick(tiles, Qt::Key_End);
    EXPECT_EQ(tiles->focusedPet(), 12);
    // Deleted here, while the document and the main window still exist; the fixture destroys those
    // after the test body.
    delete overview;
}
