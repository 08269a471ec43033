// Undo and redo as a user meets them: the 編集 menu, one step per action,
// exact bytes back and the changed pet shown.

#include "main_window_fixture.h"

#include "frames/frame_layout.h"
#include "ui/conditions_dialog.h"
#include "ui/pet_count_dialog.h"
#include "ui/toolkit/picture_cell.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QUndoStack>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Drives the main window through its own menus, lists and dialogs, then checks two things side by
// side: the number of steps in the document's undo stack and the contents of its pet table. The
// helpers trigger a control and let the window settle, so a test can look at the document straight
// after an action.
class UndoTest : public MainWindowTest {
  protected:
    // Finds the opened window by type among the main window's descendants, so a second one of that
    // type left open fails the count. With none open it returns null, which callers must check
    // before use.
    template <typename W> W* openWindow(QAction* item) {
        item->trigger();
        const auto open = window->findChildren<W*>();
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : open.front();
    }
    static void press(QWidget* w, const char* button) {
        QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        settle();
    }
    QUndoStack& history() { return doc->history(); }
    QString pictureFile() {
        // The length is given because the bytes contain zeros: without it the text would end after
        // the first byte.
        QByteArray raw("\x10\x00\x10\x00", 4);
        for (int i = 0; i < 32; ++i) {
            // Each i gives a different byte, from 0xA5 at i = 0 to 0xBA at i = 31, so a shifted or
            // repeated byte in the imported frame would show.
            raw.append(char(0xA5 ^ i));
        }
        const QString pic = dir.filePath(QStringLiteral("f.mmp"));
        writeFile(pic, raw);
        return pic;
    }
};

} // namespace

TEST_F(UndoTest, TheEditMenuNamesTheStepAndFollowsTheHistory) {
    const QList<QAction*> menus = window->menuBar()->actions();
    // Stops the test here if a menu is missing, since menus[0] and menus[1] are read next.
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(window->mnuUndo->text(), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(window->mnuRedo->text(), QStringLiteral("やり直し(&R)"));
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuRedo->isEnabled());
    EXPECT_EQ(window->mnuUndo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    // The lists are compared in order, so Ctrl+Y has to stay the first shortcut.
    EXPECT_EQ(window->mnuRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

    find("Combo_Weight")->select(12);
    // The step's name follows the item's own text after a colon. Undoing moves the name to the
    // redo item, as checked below.
    EXPECT_EQ(window->mnuUndo->text(), QStringLiteral("元に戻す(&U): 体重"));
    EXPECT_TRUE(window->mnuUndo->isEnabled());

    // The keys work on the main window as the items do.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 0);
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 0"));
    EXPECT_EQ(window->mnuRedo->text(), QStringLiteral("やり直し(&R): 体重"));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 12);
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 12"));
}

// Every case gets a freshly opened file, so the single step counted belongs to that case alone.
// The table is copied before and after the action; undo must bring back the first copy and redo
// the second.
TEST_F(UndoTest, EachUserActionIsOneStepUndoneExactlyOnThePetItChanged) {
    struct Case {
        const char* name;
        std::function<void()> act; // on pet 3 of 6
        bool showsPet3;            // a count change shows pet 1, as accepting one does
    };
    const Case cases[] = {
        {"list choice", [&] { find("Combo_Jumyo")->select(40); }, true},
        {"evolution target", [&] { find("Combo_ShinkaType(2)")->select(5); }, true},
        {"life stone", [&] { find("Combo_LSUse(1)")->select(4); }, true},
        {"check box",
         [&] { QTest::mouseClick(find<QCheckBox>(QStringLiteral("Check(3)")), Qt::LeftButton); },
         true},
        {"frame import",
         [&] {
             // The answer has to be queued before the click, which asks for a file at once.
             dialogs.openAnswers.push_back(pictureFile());
             QTest::mouseClick(find<ui::PictureCell>(QStringLiteral("Image_Pet(7)")),
                               Qt::LeftButton);
         },
         true},
        {"conditions, two changes in one step",
         [&] {
             QTest::mouseClick(window->Command1, Qt::LeftButton); // 条件設定
             auto* dialog = window->findChild<ui::Form2*>();
             // Inside a lambda this ASSERT leaves only the lambda. The test itself then stops at
             // the step count below, as no step was made.
             ASSERT_TRUE(dialog);
             dialog->findChild<SelectList*>(QStringLiteral("Combo_Chinou(0)"))->select(50);
             dialog->findChild<SelectList*>(QStringLiteral("Combo_Unchi(1)"))->select(3);
             press(dialog, "Command1"); // 設定する
         },
         true},
        {"pet count",
         [&] {
             auto* dialog = openWindow<ui::Form3>(window->mnupetmax);
             ASSERT_TRUE(dialog);
             // Going from 6 pets to 4 drops two, so undo has to bring back their parameters and
             // pictures as well as the count.
             dialog->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("4"));
             press(dialog, "Command1");
         },
         false},
    };
    for (const Case& c : cases) {
        open(makeFile(QStringLiteral("pets.MKC"), 6));
        find("Combo_Petnum")->select(2);
        // Copied after the move to pet 3, so that anything the move itself wrote is already in it
        // and is not taken for a fault of undo.
        const auto before = std::make_unique<PetTable>(pets());
        c.act();
        settle();
        ASSERT_EQ(history().count(), 1) << c.name;
        const auto after = std::make_unique<PetTable>(pets());

        // With pet 1 shown, ending on pet 3 proves that undo went back to the pet it changed.
        find("Combo_Petnum")->select(0); // undo from elsewhere
        window->mnuUndo->trigger();
        EXPECT_TRUE(pets().PetParam == before->PetParam) << c.name;
        EXPECT_TRUE(pets().PetImage == before->PetImage) << c.name;
        EXPECT_EQ(pets().PetCount, before->PetCount) << c.name;
        EXPECT_EQ(find("Combo_Petnum")->count(), before->PetCount) << c.name;
        EXPECT_EQ(pets().CurPet, c.showsPet3 ? 3 : 1) << c.name;
        // The list counts from 0 and CurPet from 1: pet 3 is entry 2.
        EXPECT_EQ(find("Combo_Petnum")->selected(), pets().CurPet - 1) << c.name;

        find("Combo_Petnum")->select(0);
        window->mnuRedo->trigger();
        EXPECT_TRUE(pets().PetParam == after->PetParam) << c.name;
        EXPECT_TRUE(pets().PetImage == after->PetImage) << c.name;
        EXPECT_EQ(pets().PetCount, after->PetCount) << c.name;
        EXPECT_EQ(find("Combo_Petnum")->count(), after->PetCount) << c.name;
        // An undone step still counts in a QUndoStack, so the number stays 1 throughout unless a
        // move or the redo itself added a step.
        EXPECT_EQ(history().count(), 1) << c.name;
    }
}

TEST_F(UndoTest, MovingIsNeverAStepAndOpeningStartsAfresh) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, [](PetTable& t) {
        t.setParamWord(4, Field::PetNo, 9);      // the editor writes 4 when it shows pet 4
        t.setParamByte(2, Field::GetupHour, 30); // beyond the list: shown as no selection
    }));
    // Every way of moving, each showing a pet and writing back what it shows.
    click(QStringLiteral("Command5"));
    // Three clicks go from pet 1 to pet 4, whose wrong PetNo is then corrected. Choosing entry 1
    // shows pet 2, and Command4 goes back to pet 1, where the edits below begin.
    click(QStringLiteral("Command5"));
    click(QStringLiteral("Command5"));
    find("Combo_Petnum")->select(1);
    click(QStringLiteral("Command4"));
    EXPECT_EQ(history().count(), 0);
    EXPECT_EQ(pets().paramWord(4, Field::PetNo), 4);
    // The list cannot show 30, and writing back an empty selection must not replace it.
    EXPECT_EQ(pets().paramByte(2, Field::GetupHour), 30);

    // Edits between moves: one step each, and undoing them all leaves the
    // PetNo a move wrote.
    find("Combo_Weight")->select(7);
    click(QStringLiteral("Command5"));
    find("Combo_Weight")->select(8);
    click(QStringLiteral("Command5"));
    // Weight 7 went to pet 1 and 8 to pet 2; the two moves added nothing.
    EXPECT_EQ(history().count(), 2);
    window->mnuUndo->trigger();
    window->mnuUndo->trigger();
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 1);
    EXPECT_EQ(pets().paramByte(2, Field::Weight), 2);
    // The correction from 9 to 4 was made outside the history, so undoing every step does not
    // bring the 9 back.
    EXPECT_EQ(pets().paramWord(4, Field::PetNo), 4);

    // Saving keeps the history; opening clears it.
    window->mnuRedo->trigger();
    window->mnuOsave->trigger();
    EXPECT_TRUE(window->mnuUndo->isEnabled());
    // One step is done and one still undone; saving drops neither.
    EXPECT_EQ(history().count(), 2);
    open(makeFile(QStringLiteral("other.MKC"), 3));
    EXPECT_EQ(history().count(), 0);
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuRedo->isEnabled());
}
