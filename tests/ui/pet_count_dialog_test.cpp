/*
 * Drives the dialog that changes the number of pets, from the main window's menu through its text
 * box and buttons, and checks the pet table, the lists and the windows around it. Each test starts
 * from a new file of ten pets. Windows stack up, main window, count dialog, error window, and each
 * is disabled while the next is open, so they have to be closed from the top down. Closed windows
 * go away when the event loop runs, so a test settles before it looks for them again. Tests that
 * loop over cases share one table and put the count back to 10 themselves.
 */
#include "ui/pet_count_dialog.h"

#include "main_window_fixture.h"

#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace mokorin;
using namespace mokorin::test;

namespace {

class PetCountTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("ten.MKC"), 10)); // weights 1..10, every reference 0 or 1
        ASSERT_EQ(pets().PetCount, 10);
    }

    // Dialogs are children of the main window. A closed one that is not yet deleted would be found
    // as well and break the count of one, so callers settle between two dialogs. Returns null when
    // none opened.
    ui::Form3* openDialog() {
        window->mnupetmax->trigger();
        const auto open = window->findChildren<ui::Form3*>();
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : open.front();
    }
    static QLineEdit* text(ui::Form3* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
    }
    // Null when there is no error window, which is how the tests tell an accepted count from a
    // refused one.
    static ui::Form5* errorWindow(ui::Form3* dialog) { return dialog->findChild<ui::Form5*>(); }
    static void press(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // A closed window is deleted on the next turn of the event loop.
    void expectMainWindowBack() {
        settle();
        EXPECT_TRUE(window->findChildren<ui::Form3*>().isEmpty());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));
    }
    // Types `count` into a fresh dialog and presses "変更"; true when accepted.
    bool changeCount(const QString& count) {
        ui::Form3* dialog = openDialog();
        if (!dialog)
            return false;
        text(dialog)->setText(count);
        press(dialog, "Command1");
        // An accepted dialog is closed but not yet deleted.
        ui::Form5* error = errorWindow(dialog);
        // This deletes an accepted dialog, so `dialog` may be used below only when there is an
        // error: after a refusal it is still open.
        settle();
        if (error) {
            // The error window goes first because the count dialog is disabled beneath it and
            // would not take the click on its cancel button.
            press(error, "Command1");
            press(dialog, "Command2");
            settle();
            return false;
        }
        return true;
    }
    // The list counts from 0, so pet 4 is entry 3.
    void goToPet(int pet) { find("Combo_Petnum")->select(pet - 1); }
};

} // namespace

TEST_F(PetCountTest, OpensWithTheCountInTheBoxOverADisabledMainWindow) {
    ui::Form3* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ﾍﾟｯﾄ総数変更"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("ペットの総数"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
              QStringLiteral("変更"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("Command2"))->text(),
              QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(text(dialog)->text(), QStringLiteral("10"));
    EXPECT_EQ(dialog->newCount(), 10);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), text(dialog));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->close()) << "the main window's close box is ignored";
    // A dialog owned by the main window: window managers keep it above.
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    // A widget has a window handle only once its native window exists, so this is asserted before
    // the handle is used.
    ASSERT_TRUE(dialog->windowHandle());
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window->windowHandle());
    // Wide enough for the whole caption in the title bar; as high as placed.
    EXPECT_GE(dialog->width(), ui::captionBarWidth(*dialog));
    EXPECT_EQ(dialog->height(), ui::twipsSize(2250, 825).height());
    press(dialog, "Command2");
}

TEST_F(PetCountTest, TheBoxIsReadByTheCountRule) {
    struct Case {
        const char* text;
        const char* shown; // what the box holds afterwards
        int count;         // what "変更" then makes the pet count
    };
    // The number at the start is read and the rest ignored: "12abc" is 12, "0x1A" is 0. Halves
    // round to the even neighbour, 2.5 to 2 and 3.5 to 4. A result below 1 puts the old count 10
    // back in the box; one above 500 puts 500 there. So "500.5" rounds to 500 and stays as typed,
    // while "500.6" gives 501 and is replaced. 65547 and -65530 would be 11 and 6 if cut to 16
    // bits; they must count as too high and too low. "017" is decimal.
    const Case cases[] = {
        {"2.5", "2.5", 2},       {"3.5", "3.5", 4},     {"12abc", "12abc", 12},
        {"0.4", "10", 10},       {"", "10", 10},        {"-3", "10", 10},
        {"0", "10", 10},         {"abc", "10", 10},     {"  7", "  7", 7},
        {"+8", "+8", 8},         {"1e2", "1e2", 100},   {"4.5e1x", "4.5e1x", 45},
        {"1 2", "1 2", 1},       {"600", "500", 500},   {"99999", "500", 500},
        {"500.5", "500.5", 500}, {"500.6", "500", 500}, {"65547", "500", 500},
        {"-65530", "10", 10},    {"1e400", "500", 500}, {"-1e400", "10", 10},
        {"0x1A", "10", 10},      {"017", "017", 17},
    };
    for (const Case& c : cases) {
        // The case before left its own count behind, and 10 is what the box falls back to. Writing
        // PetCount directly does not touch the lists, so they are rebuilt by hand.
        pets().PetCount = 10;
        window->RebuildPetLists();
        window->makeFirstPetCurrent();
        ui::Form3* dialog = openDialog();
        ASSERT_TRUE(dialog);
        text(dialog)->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(text(dialog)->text(), QString::fromUtf8(c.shown)) << '"' << c.text << '"';
        // The count is already settled by the text alone, before the button is pressed.
        EXPECT_EQ(dialog->newCount(), c.count) << '"' << c.text << '"';
        press(dialog, "Command1");
        expectMainWindowBack();
        EXPECT_EQ(pets().PetCount, c.count) << '"' << c.text << '"';
    }
}

TEST_F(PetCountTest, EveryKeystrokeRunsTheRule) {
    ui::Form3* dialog = openDialog();
    ASSERT_TRUE(dialog);
    QLineEdit* box = text(dialog);
    box->setFocus();
    // With the cursor at the end, the two Backspaces take "10" to "1" and then to nothing, which
    // the rule turns back into "10".
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Backspace); // the last digit goes: the count comes back
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    // The rule never leaves the box empty here, so the text is selected whole and the next key
    // replaces it; "-" by itself is no number, and 10 returns.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("-"));
    EXPECT_EQ(box->text(), QStringLiteral("10"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("999")); // 500 once the third digit is in
    EXPECT_EQ(box->text(), QStringLiteral("500"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(dialog->newCount(), 7);
    press(dialog, "Command1");
    expectMainWindowBack();
    EXPECT_EQ(pets().PetCount, 7);
}

TEST_F(PetCountTest, ARefusalShowsTheErrorWindowAndKeepsTheCount) {
    // Pet 3 refers to pet 8, so a count of 7 is refused and 8 is the lowest that passes. Index 1
    // counts from 0 and appears as 進化 2 in the message.
    pets().setParamWord(3, lsShinkaField(1), 8);
    const std::function<void(ui::Form5*)> ways[] = {
        [](ui::Form5* e) { press(e, "Command1"); },
        [](ui::Form5* e) { EXPECT_TRUE(e->close()); },
        [](ui::Form5* e) { QTest::keyClick(e, Qt::Key_Escape); },
    };
    for (const auto& closeError : ways) {
        // A pet other than 1, because accepting makes pet 1 current: still being on pet 4 shows
        // that the refusal went no further.
        goToPet(4);
        ui::Form3* dialog = openDialog();
        ASSERT_TRUE(dialog);
        text(dialog)->setText(QStringLiteral("7"));
        press(dialog, "Command1");

        ui::Form5* error = errorWindow(dialog);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(error->isEnabled());
        EXPECT_EQ(error->windowTitle(), QStringLiteral("総数指定ｴﾗｰ"));
        EXPECT_EQ(error->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral(
                      "削除対象のペットが進化に関わっているので、指定の総数に変更できません。"));
        const QLabel* inTheWay = error->findChild<QLabel*>(QStringLiteral("Label2"));
        // The label's text is broken into lines to fit, so the breaks are taken out before
        // comparing.
        EXPECT_EQ(
            QString(inTheWay->text()).remove(u'\n'),
            QStringLiteral("（ペット 3 のライフストーンの進化 2 がペット 8 を指しています）"));
        EXPECT_GE(inTheWay->geometry().top(),
                  error->findChild<QWidget*>(QStringLiteral("Command1"))->geometry().bottom());
        // Each line must fit the label's width, all lines together its height, and the label the
        // window; otherwise part of the reason would be cut off.
        const QStringList lines = inTheWay->text().split(u'\n');
        for (const QString& line : lines) {
            EXPECT_LE(inTheWay->fontMetrics().horizontalAdvance(line), inTheWay->width())
                << "cut off: " << line.toStdString();
        }
        EXPECT_LE(inTheWay->fontMetrics().lineSpacing() * lines.size(), inTheWay->height());
        EXPECT_LE(inTheWay->geometry().bottom(), error->height());
        // The refused 7 does not stay in the box: text and new count both return to 10.
        EXPECT_EQ(text(dialog)->text(), QStringLiteral("10"));
        EXPECT_EQ(dialog->newCount(), 10);
        EXPECT_EQ(pets().PetCount, 10);
        EXPECT_EQ(pets().CurPet, 4);
        EXPECT_FALSE(dialog->isEnabled());
        EXPECT_FALSE(dialog->close()) << "the count dialog's close box is ignored";
        EXPECT_EQ(error->windowType(), Qt::Dialog);
        EXPECT_EQ(error->windowHandle()->transientParent(), dialog->windowHandle());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(window->close());

        closeError(error);
        settle();
        EXPECT_EQ(errorWindow(dialog), nullptr);
        // Closing the error window frees just the window beneath it. The main window stays
        // disabled until the count dialog closes too.
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), text(dialog));

        text(dialog)->setText(QStringLiteral("8")); // the reference equals the count
        press(dialog, "Command1");
        EXPECT_EQ(errorWindow(dialog), nullptr);
        expectMainWindowBack();
        EXPECT_EQ(pets().PetCount, 8);
        // The accepted 8 is undone by hand so that the next way of closing starts from the same
        // ten pets.
        pets().PetCount = 10;
        window->RebuildPetLists();
        window->makeFirstPetCurrent();
    }
}

TEST_F(PetCountTest, OnlyTheRemainingPetsReferencesAreTested) {
    struct Case {
        const char* what;
        int pet, field, value;
        const char* count;
        bool accepted;
    };
    // Pets 1 up to the new count are tested, and a reference may equal the count but not exceed
    // it. Pet 9 may refer to 10 when 8 pets remain, as it goes itself. Pet 11 lies beyond the ten
    // pets but comes into view with a raise to 12, where its reference 20 is too high; a raise to
    // 20 covers it. 0x8001 must be read unsigned: as a signed word it would be negative and pass.
    const Case cases[] = {
        {"a pet that goes refers above", 9, lsShinkaField(0), 10, "8", true},
        {"pet 0 is never tested", 0, lsShinkaField(2), 400, "5", true},
        {"a life stone above the count", 2, lsUseField(2), 9, "8", false},
        {"a target above the count", 8, condField(2, Cond::ShinkaPet), 9, "8", false},
        {"a target equal to the count", 8, condField(2, Cond::ShinkaPet), 8, "8", true},
        {"a target of 0", 1, condField(0, Cond::ShinkaPet), 0, "1", true},
        {"32769 is above any count", 1, condField(1, Cond::ShinkaPet), 0x8001, "500", false},
        {"a raise over a hidden pet's reference", 11, lsShinkaField(1), 20, "12", false},
        {"a raise that covers it", 11, lsShinkaField(1), 20, "20", true},
    };
    const auto original = std::make_unique<PetTable>(pets());
    for (const Case& c : cases) {
        // A copy of the whole block, since the next line changes it in place. It is put back after
        // the checks, so no case sees the reference of another.
        const ParamBlock kept = pets().PetParam[std::size_t(c.pet)];
        pets().setParamWord(c.pet, c.field, std::uint16_t(c.value));
        EXPECT_EQ(changeCount(QLatin1String(c.count)), c.accepted) << c.what;
        EXPECT_EQ(pets().PetCount, c.accepted ? QString::fromLatin1(c.count).toInt() : 10)
            << c.what;
        pets().PetParam[std::size_t(c.pet)] = kept;
        pets().PetCount = 10;
        window->RebuildPetLists();
        window->makeFirstPetCurrent();
    }
    // A refusal leaves the table as it was.
    EXPECT_TRUE(pets().PetParam == original->PetParam);
}

TEST_F(PetCountTest, AcceptingRebuildsTheListsAndShowsPetOneEvenWhenUnchanged) {
    goToPet(5);
    // Set behind the window's back. That it reads 1 again afterwards shows that pet 1 was really
    // made current anew, though the count stayed 10.
    pets().setParamWord(1, Field::PetNo, 7);
    ui::Form3* dialog = openDialog();
    ASSERT_TRUE(dialog);
    press(dialog, "Command1"); // "10" as it stands
    expectMainWindowBack();
    EXPECT_EQ(pets().PetCount, 10);
    EXPECT_EQ(pets().CurPet, 1);
    EXPECT_EQ(pets().paramWord(1, Field::PetNo), 1);
    EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 1"));
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 1"));

    ASSERT_TRUE(changeCount(QStringLiteral("5")));
    EXPECT_EQ(find("Combo_Petnum")->count(), 5);
    // One entry more than there are pets, while the other three lists hold exactly one for each
    // pet.
    EXPECT_EQ(find("Combo_ShinkaType(2)")->count(), 6);
    EXPECT_EQ(find("Combo_LSUse(0)")->count(), 5);
    EXPECT_EQ(find("Combo_LSShinka(1)")->count(), 5);
}

// Lowering the count hides pets but leaves their values in the table. Each pet's weight equals its
// number in this file, so pets 6 to 10 must show 6 to 10 again.
TEST_F(PetCountTest, LoweringThenRaisingShowsTheOldPetsAgain) {
    ASSERT_TRUE(changeCount(QStringLiteral("5")));
    EXPECT_EQ(pets().PetCount, 5);
    ASSERT_TRUE(changeCount(QStringLiteral("10")));
    for (int pet = 6; pet <= 10; ++pet) {
        goToPet(pet);
        EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" %1").arg(pet));
    }
}

TEST_F(PetCountTest, CancelAndTheCloseBoxChangeNothing) {
    const std::function<void(ui::Form3*)> ways[] = {
        [](ui::Form3* d) { press(d, "Command2"); },
        [](ui::Form3* d) { EXPECT_TRUE(d->close()); },
    };
    for (const auto& closeDialog : ways) {
        goToPet(4);
        ui::Form3* dialog = openDialog();
        ASSERT_TRUE(dialog);
        // The dialog has taken in the 3 by now, but the table changes only through 変更; both ways
        // out must leave count, current pet and list alone.
        text(dialog)->setText(QStringLiteral("3"));
        closeDialog(dialog);
        expectMainWindowBack();
        EXPECT_EQ(pets().PetCount, 10);
        EXPECT_EQ(pets().CurPet, 4);
        EXPECT_EQ(find("Combo_Petnum")->count(), 10);
        EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 4"));
    }
}
