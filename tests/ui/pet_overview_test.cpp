// ペット一覧 and moving around: tiles that follow the document and repaint
// alone, clicks that make a pet current, back and forward, typed digits.

#include "ui/pet_overview_window.h"

#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/frame_cell.h"
#include "ui/problem_mark.h"

#include <QApplication>
#include <QMenu>
#include <QUndoStack>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Adds to the main window fixture the opening of the overview and a check on what its tiles
// painted. The painted region builds up between calls of takePainted(), and a call empties it, so
// a test drops whatever came before the step it wants to look at.
class OverviewTest : public MainWindowTest {
  protected:
    // Opens the overview from the menu and returns its tiles with the painted record empty. ASSERT
    // can't be used where a value is returned, so a missing window is recorded as a failure and
    // comes back as null; the caller has to stop on that itself.
    ui::PetTiles* openTiles() {
        window->mnuOverview->trigger();
        ui::PetOverviewWindow* overview = ui::PetOverviewWindow::current();
        EXPECT_NE(overview, nullptr);
        if (!overview)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(overview));
        // The first paints are let through before the record is emptied; the other way round they
        // would be counted against the first edit of the test.
        QApplication::processEvents();
        overview->tiles()->takePainted();
        return overview->tiles();
    }
    void TearDown() override {
        if (ui::PetOverviewWindow* o = ui::PetOverviewWindow::current()) {
            delete o;
        }
    }
    // Only `pet`'s tile was painted since the last look.
    static void expectOnlyTile(ui::PetTiles* tiles, int pet, const char* what) {
        QApplication::processEvents();
        const QRegion painted = tiles->takePainted();
        // An empty region would pass the next check, so it is ruled out first.
        EXPECT_FALSE(painted.isEmpty()) << what;
        // Adding the painted region to the tile leaves the tile unchanged exactly when nothing was
        // painted outside it. A repaint of part of the tile is enough.
        EXPECT_TRUE(QRegion(tiles->tileRect(pet)).united(painted) == QRegion(tiles->tileRect(pet)))
            << what << ": painted " << painted.boundingRect().x() << ","
            << painted.boundingRect().y() << " " << painted.boundingRect().width() << "x"
            << painted.boundingRect().height();
    }
};

} // namespace

TEST_F(OverviewTest, ATileFollowsEditsImportsAndPaintsOfItsPetAlone) {
    open(makeFile(QStringLiteral("pets.MKC"), 40));
    ui::PetTiles* tiles = openTiles();
    ASSERT_TRUE(tiles);
    EXPECT_TRUE(window->isEnabled()) << "the main window stays enabled";
    EXPECT_TRUE(
        ui::PetOverviewWindow::current()->windowTitle().startsWith(QStringLiteral("ペット一覧")));
    EXPECT_EQ(tiles->shownPets().size(), 40u);
    find("Combo_Petnum")->select(6); // pet 7
    QApplication::processEvents();
    tiles->takePainted();

    // An import into the front frame of pet 7.
    QByteArray raw("\x10\x00\x10\x00", 4);
    // The length 4 is given above because those bytes include zeros: read as a C string they would
    // end after the first byte. With these 32 the file is 36 bytes long.
    raw.append(QByteArray(32, '\x55'));
    const QString pic = dir.filePath(QStringLiteral("f.mmp"));
    writeFile(pic, raw);
    dialogs.openAnswers.push_back(pic);
    QTest::mouseClick(find<ui::FrameCell>(QStringLiteral("Image_Pet(0)")), Qt::LeftButton);
    expectOnlyTile(tiles, 7, "import");

    // A paste, and undoing it.
    std::unique_ptr<QMenu> menu(window->cellMenu(0));
    // This clears slot 0, which the import has just filled, so both the clear and its undo change
    // what the tile shows.
    menu->findChild<QAction*>(QStringLiteral("mnuClear"))->trigger();
    expectOnlyTile(tiles, 7, "clear");
    window->mnuUndo->trigger();
    expectOnlyTile(tiles, 7, "undo");

    // A parameter edit shows nothing on a tile; a frame that is not shown
    // repaints nothing either.
    find("Combo_Weight")->select(3);
    std::unique_ptr<QMenu> other(window->cellMenu(5));
    other->findChild<QAction*>(QStringLiteral("mnuClear"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(tiles->takePainted().isEmpty());

    // A count change and an open show every pet again.
    open(makeFile(QStringLiteral("other.MKC"), 12));
    QApplication::processEvents();
    EXPECT_EQ(tiles->shownPets().size(), 12u);
}

TEST_F(OverviewTest, ATileOfAPetWithProblemsCarriesAMarkThatFollowsTheDocument) {
    // Drawn pets on an island; pet 2 evolves into pet 3.
    open(makeFile(QStringLiteral("pets.MKC"), 4, [](PetTable& t) {
        for (int p = 1; p <= 4; ++p) {
            // A dot in slot 0 keeps the rule about blank front frames quiet, so the marks start
            // out clear.
            setFramePixel(t.PetImage[static_cast<std::size_t>(p)], 0, 7, 7, true);
            t.setParamByte(p, Field::GetPlace, 1);
        }
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 3);
    }));
    ui::PetTiles* tiles = openTiles();
    ASSERT_TRUE(tiles);
    // Reads the pixel in the middle of where the mark goes. The mark's rectangle can have
    // fractions, so it is widened to whole pixels before the grab.
    const auto markColor = [&](int pet) {
        const QRect mark = tiles->markRect(pet).toAlignedRect();
        return tiles->grab(mark).toImage().pixelColor(mark.width() / 2, mark.height() / 2);
    };
    const QColor none = markColor(1);
    for (int pet = 2; pet <= 4; ++pet) {
        EXPECT_EQ(markColor(pet), none) << "pet " << pet;
    }

    // Pet 3 emptied: pet 2 now evolves into a blank pet.
    doc->setParamBlock(3, ParamBlock{}, QStringLiteral("消去"));
    doc->setImage(3, ImageBlock{}, QStringLiteral("消去"));
    QApplication::processEvents();
    const QRegion painted = tiles->takePainted();
    EXPECT_TRUE(painted.contains(tiles->markRect(2).toAlignedRect())) << "pet 2's mark painted";
    EXPECT_EQ(markColor(2), ui::severityColor(Severity::Warning));
    EXPECT_EQ(markColor(4), none);
    // One undo for each of the two calls above: the picture comes back first, then the values, and
    // pet 2 has a filled pet to evolve into again.
    doc->history().undo();
    doc->history().undo();
    QApplication::processEvents();
    EXPECT_EQ(markColor(2), none);
}

TEST_F(OverviewTest, OpensWithTheCurrentPetsTileInViewAndUnderTheCursor) {
    open(makeFile(QStringLiteral("pets.MKC"), 300));
    for (const int pet : {250, 1, 300}) {
        find("Combo_Petnum")->select(pet - 1);
        ui::PetTiles* tiles = openTiles();
        ASSERT_TRUE(tiles);
        EXPECT_EQ(tiles->focusedPet(), pet);
        // The visible region is in the coordinates of the tiles and cut off where the view ends,
        // so it can be compared with a tile's rectangle directly.
        const QRect shown = tiles->visibleRegion().boundingRect();
        EXPECT_TRUE(shown.contains(tiles->tileRect(pet)))
            << pet << ": tile at y " << tiles->tileRect(pet).top() << ", shown from y "
            << shown.top() << " to " << shown.bottom();
        delete ui::PetOverviewWindow::current();
    }
}

TEST_F(OverviewTest, ClickingATileMakesItCurrentAndBackAndForwardWalkTheVisits) {
    open(makeFile(QStringLiteral("pets.MKC"), 30, [](PetTable& t) {
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 9); // GO from pet 2 leads to 9
    }));
    ui::PetTiles* tiles = openTiles();
    ASSERT_TRUE(tiles);
    QTest::mouseClick(tiles, Qt::LeftButton, {}, tiles->tileRect(12).center());
    EXPECT_EQ(pets().CurPet, 12);
    EXPECT_EQ(find("Combo_Petnum")->selected(), 11);
    EXPECT_EQ(pets().paramWord(12, Field::PetNo), 12) << "as choosing it in the list does";

    find("Combo_Petnum")->select(1);                // pet 2, by the list: not a visit
    click(QStringLiteral("Command_ShinkaType(0)")); // GO → 9
    EXPECT_EQ(pets().CurPet, 9);

    // Back holds the pets that a visit left: 1, left by the click on 12, and 2, left by GO. Pet 12
    // was left through the list and is not among them, so the way back from 9 is 2, then 1, then
    // nothing.
    window->mnuBack->trigger();
    EXPECT_EQ(pets().CurPet, 2);
    window->mnuBack->trigger();
    EXPECT_EQ(pets().CurPet, 1) << "the pet left when the tile was clicked";
    EXPECT_FALSE(window->mnuBack->isEnabled());
    window->mnuForward->trigger();
    EXPECT_EQ(pets().CurPet, 2);
    window->mnuForward->trigger();
    EXPECT_EQ(pets().CurPet, 9);
    EXPECT_FALSE(window->mnuForward->isEnabled());
    EXPECT_EQ(doc->history().count(), 0) << "moving is never an edit";

    // Ctrl+G asks a number.
    dialogs.petNumberAnswers.push_back(25);
    window->mnuGoTo->trigger();
    EXPECT_EQ(pets().CurPet, 25);
    window->mnuBack->trigger();
    EXPECT_EQ(pets().CurPet, 9);
}

TEST_F(OverviewTest, DigitsTypedOnThePetNumberListJump) {
    open(makeFile(QStringLiteral("pets.MKC"), 300));
    auto* list = find("Combo_Petnum");
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("250"));
    EXPECT_EQ(pets().CurPet, 250);
    // Without the pause the 7 would be added to 250, and 2507 is beyond the 300 pets.
    QTest::qWait(1100); // a pause starts a new number
    QTest::keyClicks(list, QStringLiteral("7"));
    EXPECT_EQ(pets().CurPet, 7);
    QTest::keyClicks(list, QStringLiteral("99")); // 799: beyond the count, nothing moves
    // The first 9 makes 79, which exists and is taken; the second makes 799 and is refused, which
    // leaves 79 and not 7.
    EXPECT_EQ(pets().CurPet, 79);
}

TEST_F(OverviewTest, FiltersShowPetsWithProblemsOrThatEvolveIntoTheCurrentOne) {
    open(makeFile(QStringLiteral("pets.MKC"), 6, [](PetTable& t) {
        for (int p = 1; p <= 6; ++p) {
            t.PetImage[std::size_t(p)][4] = 0x01; // every front frame has a dot
        }
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 5);
        t.setParamWord(4, condField(1, Cond::ShinkaPet), 5);
        t.setParamWord(6, condField(0, Cond::ShinkaPet), 8); // above the count
        t.PetImage[3].fill(0);                               // an empty front frame
    }));
    ui::PetTiles* tiles = openTiles();
    ASSERT_TRUE(tiles);
    auto* filter =
        ui::PetOverviewWindow::current()->findChild<QComboBox*>(QStringLiteral("FilterChoice"));
    ASSERT_TRUE(filter);
    filter->setCurrentIndex(1);
    // Pet 3 is here for its blank front frame, pet 6 for its target 8 in a file of 6.
    EXPECT_EQ(tiles->shownPets(), (std::vector<int>{3, 6}));
    find("Combo_Petnum")->select(4); // pet 5
    filter->setCurrentIndex(2);
    // Pet 2 leads to 5 by its first condition and pet 4 by its second, so the filter has to look
    // past the first entry.
    EXPECT_EQ(tiles->shownPets(), (std::vector<int>{2, 4}));
    // In this list the row is the pet number itself, while row 4 of Combo_Petnum is pet 5.
    find("Combo_ShinkaType(0)")->select(5); // pet 5 now evolves into itself
    EXPECT_EQ(tiles->shownPets(), (std::vector<int>{2, 4, 5}));
}

TEST_F(OverviewTest, CopyingAndRenumberingPetsAreOneStepEach) {
    open(makeFile(QStringLiteral("pets.MKC"), 6, [](PetTable& t) {
        t.setParamWord(1, condField(0, Cond::ShinkaPet), 2);
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 9); // above the count: kept, reported
        t.PetImage[2].fill(0x22);
    }));
    const auto original = std::make_unique<PetTable>(pets());

    find("Combo_Petnum")->select(1); // pet 2
    // Pet 6 holds values: it asks first, and キャンセル keeps it.
    dialogs.petNumberAnswers.push_back(6);
    dialogs.confirmAnswers.push_back(false);
    window->mnuDuplicatePet->trigger();
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(doc->history().count(), 0);
    dialogs.petNumberAnswers.push_back(6);
    window->mnuDuplicatePet->trigger();
    EXPECT_TRUE(pets().PetImage[6] == original->PetImage[2]);
    // The copy has the number of its new place, while the weight of 2 shows that the rest came
    // from pet 2.
    EXPECT_EQ(pets().paramWord(6, Field::PetNo), 6);
    EXPECT_EQ(pets().paramByte(6, Field::Weight), 2);
    EXPECT_EQ(doc->history().count(), 1);
    window->mnuUndo->trigger();
    EXPECT_TRUE(pets().PetImage == original->PetImage && pets().PetParam == original->PetParam);

    // Pet 2 becomes pet 5; pets 3..5 move down one, and pet 1 still evolves
    // into the same pet, now numbered 5.
    find("Combo_Petnum")->select(1);
    dialogs.petNumberAnswers.push_back(5);
    window->mnuMovePet->trigger();
    EXPECT_EQ(pets().CurPet, 5);
    EXPECT_TRUE(pets().PetImage[5] == original->PetImage[2]);
    // Weight 3 marks the pet that was number 3 and has moved down to 2.
    EXPECT_EQ(pets().paramByte(2, Field::Weight), 3);
    EXPECT_EQ(pets().paramWord(1, condField(0, Cond::ShinkaPet)), 5);
    // Target 9 is beyond the 6 pets and has no new number, so it moves along unchanged and is
    // reported in the one error.
    EXPECT_EQ(pets().paramWord(5, condField(0, Cond::ShinkaPet)), 9);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("9")));
    // Still 1 and not 2: the copy was undone, and a new step replaces the undone ones on the
    // stack.
    EXPECT_EQ(doc->history().count(), 1);
    window->mnuUndo->trigger();
    EXPECT_TRUE(pets().PetImage == original->PetImage && pets().PetParam == original->PetParam);
    EXPECT_EQ(pets().CurPet, 2) << "undo shows the pet it was about";
}
