// 他のファイルと比較 as a user drives it: the list of pets, taking values,
// frames and pets into the document (each one step, undone), and the other
// file changing on disk.

#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "document/pet_verbs.h"
#include "ui/compare/compare_model.h"
#include "ui/compare/compare_window.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeWidget>
#include <QUndoStack>

namespace mokorin::test {
namespace {

using ui::CompareWindow;

// Opens a document of four pets and compares it with a file of five. Both come from makeFile, so
// they are alike except for what differences() changes and for pet 5.
class CompareWindowTest : public MainWindowTest {
  protected:
    QString there;
    // Null when no comparison is open, which TearDown allows for.
    CompareWindow* compare = nullptr;

    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("here.mkc"), 4));
        there = makeFile(QStringLiteral("there.mkc"), 5, [](PetTable& t) { differences(t); });
        // Queued before the menu item is triggered, which takes it as the file to compare with.
        dialogs.openAnswers.push_back(there);
        window->mnuCompare->trigger();
        compare = CompareWindow::current();
        ASSERT_NE(compare, nullptr);
        ASSERT_TRUE(dialogs.errors.isEmpty());
    }
    void TearDown() override {
        if (compare) {
            compare->close();
        }
        settle();
    }

    // Pet 2: two fields; pet 3: a dot of frame 4; pet 5 only there.
    static void differences(PetTable& t) {
        // makeFile gives a pet its own number as weight, so this changes pet 2 from 2 to 50. Its
        // other field goes from 0 to 3.
        t.setParamByte(2, Field::Weight, 50);
        t.setParamByte(2, Field::Jumyo, 3);
        setFramePixel(t.PetImage[3], 4, 7, 9, true);
        t.setParamByte(5, Field::Weight, 77);
    }

    // The states in pet order: element 0 belongs to pet 1. Pets are asked for by number, so a
    // filtered list gives the same result.
    std::vector<PetMatch> matches() const {
        std::vector<PetMatch> m;
        for (int pet = 1; pet <= compare->model().pets(); ++pet) {
            m.push_back(compare->model().matchOf(pet));
        }
        return m;
    }
    // Selects these pets and no others. A pet's row depends on the filter, so it is looked up each
    // time.
    void selectPets(std::initializer_list<int> pets) {
        QItemSelection selection;
        for (const int pet : pets) {
            const int row = compare->model().rowOf(pet);
            selection.select(compare->model().index(row, 0), compare->model().index(row, 3));
        }
        compare->petList()->selectionModel()->select(selection,
                                                     QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(CompareWindowTest, ListsEveryPetAndTheChosenPetsDifferences) {
    using enum PetMatch;
    EXPECT_EQ(matches(), (std::vector<PetMatch>{Same, Differs, Differs, Same, OnlyThere}));
    EXPECT_EQ(compare->petList()->model()->rowCount(), 5);
    compare->findChild<QCheckBox*>(QStringLiteral("onlyDifferences"))->setChecked(true);
    ASSERT_EQ(compare->petList()->model()->rowCount(), 3);
    // With the equal pets 1 and 4 hidden, the rows hold pets 2, 3 and 5, so row 2 is pet 5.
    EXPECT_EQ(compare->model().petAt(2), 5);

    compare->choosePet(2);
    QTreeWidget* fields = compare->fieldList();
    ASSERT_EQ(fields->topLevelItemCount(), 2);
    EXPECT_EQ(fields->topLevelItem(0)->text(0), QStringLiteral("体重"));
    EXPECT_EQ(fields->topLevelItem(0)->text(1), QStringLiteral("2"));
    EXPECT_EQ(fields->topLevelItem(0)->text(2), QStringLiteral("50"));

    // An edit in the main window reaches the list through the document.
    setField(*doc, 2, *petField(Field::Weight), 50);
    setField(*doc, 2, *petField(Field::Jumyo), 3);
    // With both fields equal, pet 2 has no difference left. It drops out of the filtered list,
    // which goes from three rows to two, and its field list empties.
    EXPECT_EQ(compare->model().matchOf(2), Same);
    EXPECT_EQ(fields->topLevelItemCount(), 0);
    EXPECT_EQ(compare->petList()->model()->rowCount(), 2);
}

TEST_F(CompareWindowTest, EachTakeIsOneStepAndUndoes) {
    struct Case {
        const char* name;
        std::function<void()> take;
        std::function<void()> check;
    };
    // The cases share one document and one window, and each relies on the undo after the case
    // before it having restored everything.
    const Case cases[] = {
        {"a value",
         [&] {
             compare->choosePet(2);
             // Choosing the pet fills the field list, so its first entry is now the weight. Only
             // that entry is selected, and the other differing field must stay behind.
             compare->fieldList()->topLevelItem(0)->setSelected(true);
             compare->takeValues();
         },
         [&] {
             EXPECT_EQ(pets().paramByte(2, Field::Weight), 50);
             EXPECT_EQ(pets().paramByte(2, Field::Jumyo), 0);
             EXPECT_EQ(doc->history().undoText(), QStringLiteral("体重"));
             // Of the two differences, the one not taken remains.
             EXPECT_EQ(compare->fieldList()->topLevelItemCount(), 1);
         }},
        {"a frame",
         [&] {
             compare->choosePet(3);
             compare->chooseFrame(4);
             compare->takeFrame();
         },
         [&] { EXPECT_EQ(compare->model().matchOf(3), PetMatch::Same); }},
        {"a pet",
         [&] {
             compare->choosePet(2);
             compare->takePet();
         },
         [&] { EXPECT_EQ(compare->model().matchOf(2), PetMatch::Same); }},
        {"a pet only there",
         [&] {
             compare->choosePet(5);
             compare->takePet();
         },
         [&] {
             // The document had four pets, so taking one it doesn't have must also raise its
             // count.
             EXPECT_EQ(doc->petCount(), 5);
             EXPECT_EQ(pets().paramByte(5, Field::Weight), 77);
             EXPECT_EQ(compare->model().matchOf(5), PetMatch::Same);
         }},
        {"the selected pets",
         [&] {
             // Three pets at once, one of them new to the document, still have to make a single
             // step in the history.
             selectPets({2, 3, 5});
             compare->takeSelectedPets();
         },
         [&] { EXPECT_EQ(matches(), std::vector<PetMatch>(5, PetMatch::Same)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = std::make_unique<PetTable>(pets());
        const std::vector<PetMatch> matchesBefore = matches();
        const int steps = doc->history().index();
        c.take();
        // The index is the number of steps in effect. One more, and no further, means that the
        // single undo below is enough to bring everything back.
        EXPECT_EQ(doc->history().index(), steps + 1);
        c.check();
        doc->history().undo();
        EXPECT_EQ(pets().PetCount, before->PetCount);
        EXPECT_TRUE(pets().PetParam == before->PetParam);
        EXPECT_TRUE(pets().PetImage == before->PetImage);
        // The comparison has to follow the undo too, not just the document.
        EXPECT_EQ(matches(), matchesBefore);
    }
}

TEST_F(CompareWindowTest, OffersToReadTheOtherFileAgainWhenItChanges) {
    QWidget* bar = compare->reloadBar();
    EXPECT_FALSE(bar->isVisible());
    // The same name writes over the compared file. The earlier differences are made again, so only
    // pet 1 is new: its weight goes from 1 to 99.
    makeFile(QStringLiteral("there.mkc"), 5, [](PetTable& t) {
        differences(t);
        t.setParamByte(1, Field::Weight, 99);
    });
    // The change is noticed through the event loop, so the test has to keep it running until the
    // bar appears.
    QTRY_VERIFY(bar->isVisible());
    EXPECT_EQ(compare->reloadText(), QStringLiteral("ファイルが変更されました。読み直しますか?"));
    EXPECT_EQ(compare->other().paramByte(1, Field::Weight), 1); // not before it is accepted
    QTest::mouseClick(compare->findChild<QPushButton*>(QStringLiteral("reload")), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(compare->other().paramByte(1, Field::Weight), 99);
    // Pet 1 was equal in both files before; now 99 stands against the document's 1.
    EXPECT_EQ(compare->model().matchOf(1), PetMatch::Differs);

    // A damaged file: the reason shown, the last good copy kept.
    writeFile(there, QByteArray("MKC broken"));
    // The bar was hidden by the successful reading, so seeing it again means that this second
    // change was noticed as well.
    QTRY_VERIFY(bar->isVisible());
    EXPECT_FALSE(compare->reload());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(compare->reloadText().startsWith(
        QStringLiteral("ファイル「there.mkc」を読み直せませんでした。")))
        << compare->reloadText().toStdString();
    EXPECT_EQ(compare->other().paramByte(1, Field::Weight), 99);
    // The reason belongs in the bar; a failed reload must not raise an error dialog.
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CompareWindowTest, AFileThatCannotBeReadOpensNothing) {
    // The comparison opened by SetUp has to be gone first, or current() would return it below and
    // hide the result.
    compare->close();
    settle();
    const QString damaged = dir.filePath(QStringLiteral("damaged.mkc"));
    writeFile(damaged, QByteArray("MKC broken"));
    dialogs.openAnswers.push_back(damaged);
    window->mnuCompare->trigger();
    // Also replaces the pointer to the closed window, which TearDown would otherwise use.
    compare = CompareWindow::current();
    EXPECT_EQ(compare, nullptr);
    // With no comparison window to show the reason, it goes to an error dialog, unlike a failed
    // reload.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().startsWith(
        QStringLiteral("ファイル「damaged.mkc」を開けませんでした。")));
    EXPECT_FALSE(doc->isModified());
}

} // namespace
} // namespace mokorin::test
