// Whole pets through the clipboard: copied in one editor and pasted in
// another (two windows, two documents, one process), and text from other
// programs taken as pets or refused with its reason.

#include "main_window_fixture.h"

#include "io/pet_clip.h"
#include "ui/parameter_columns.h"
#include "ui/parameter_table_window.h"
#include "ui/toolkit/window_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Adds a second document, scripted dialogs and window to the ones of the base fixture. Both
// editors use the one clipboard of the process, which is how pets pass between them.
class PetClipboardTest : public MainWindowTest {
  protected:
    // The second editor.
    std::unique_ptr<PetDocument> doc2 = std::make_unique<PetDocument>();
    ScriptedDialogs dialogs2;
    // Declared after doc2 and dialogs2 so that it is destroyed before them: the window is built on
    // both.
    std::unique_ptr<ui::Form1> window2;

    void SetUp() override {
        MainWindowTest::SetUp();
        window2 = std::make_unique<ui::Form1>(*doc2, dialogs2);
        window2->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window2.get()));
    }
    // Removes the table window a test may have opened. Where there is none, deleting a null
    // pointer does nothing.
    void TearDown() override { delete ui::ParameterTableWindow::current(); }

    // Pastes into the second editor with `choice`, once the clipboard is read.
    void pasteInto2(ui::PetPasteChoice choice) {
        // The answer is queued before the menu is triggered, because the question can come up as
        // soon as the paste runs.
        dialogs2.petPasteAnswers.push_back(choice);
        window2->mnuPastePets->trigger();
        settle();
    }
    // The target of a pet's first evolution condition, the one reference the two-editor test sets
    // and follows.
    int refOf(const PetDocument& d, int pet) const {
        return d.pets().paramWord(pet, condField(0, Cond::ShinkaPet));
    }
};

TEST_F(PetClipboardTest, PetsCopiedInOneEditorArePastedInAnotherAsOneStep) {
    // Pet 2 evolves into pet 3 (carried along) and pet 3 into pet 5 (left).
    open(makeFile(QStringLiteral("a.MKC"), 5, [](PetTable& t) {
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 3);
        t.setParamWord(3, condField(0, Cond::ShinkaPet), 5);
        // One byte inside pet 2's image and the very last byte of pet 3's: images that were
        // swapped or cut short on the way would fail the comparisons below.
        t.setImageByte(2, 40, 0x5A);
        t.setImageByte(3, ImageBytes - 1, 0xC3);
    }));
    window->mnuParamTable->trigger();
    ui::ParameterTableWindow* table = ui::ParameterTableWindow::current();
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* rows = table->view()->model();
    // Rows count from 0, so rows 1 and 2 are pets 2 and 3. The Rows flag widens the selection from
    // column 0 to whole rows.
    table->view()->selectionModel()->select(QItemSelection(rows->index(1, 0), rows->index(2, 0)),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    window->mnuCopyPets->trigger();
    // The clipboard owns this object and may drop it when its content changes, so it is examined
    // before anything else is copied.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(PetClipMime));
    EXPECT_TRUE(copied->text().startsWith(QStringLiteral("番号\t")));
    EXPECT_EQ(copied->text().count(QLatin1Char('\n')), 3) << "a header and two pets";

    // The second editor holds four pets of its own, pet 3 current.
    {
        const QString path = makeFile(QStringLiteral("b.MKC"), 4);
        ASSERT_TRUE(doc2->open(path).ok());
    }
    doc2->setCurrentPet(3);
    const auto before = std::make_unique<PetTable>(doc2->pets());
    // Later counts are relative to this one, so steps left by opening the file or choosing pet 3
    // do not matter.
    const int steps = doc2->history().count();

    // Four pets are there, so copied pets 2 and 3 become 5 and 6. Remap turns the reference 3 into
    // 6, since its target was copied too; the reference 5 has no copied target and stays 5.
    pasteInto2({.append = true, .refs = RefChoice::Remap});
    ASSERT_TRUE(dialogs2.errors.isEmpty()) << dialogs2.errors.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs2.questions.isEmpty()) << "appending overwrites nothing";
    ASSERT_EQ(doc2->petCount(), 6);
    EXPECT_EQ(refOf(*doc2, 5), 6) << "pet 2's target came along as pet 6";
    EXPECT_EQ(refOf(*doc2, 6), 5) << "a target left behind keeps its number";
    // A pasted pet takes its new place as its PetNo. The weight checked next is copied: pet 2 of
    // the made file weighs 2, and so does pet 5 here.
    EXPECT_EQ(doc2->pets().paramWord(6, Field::PetNo), 6);
    EXPECT_EQ(doc2->pets().paramByte(5, Field::Weight), 2);
    EXPECT_TRUE(doc2->pets().PetImage[5] == doc->pets().PetImage[2]);
    EXPECT_TRUE(doc2->pets().PetImage[6] == doc->pets().PetImage[3]);
    // Both pets go in as a single step, so the one undo below takes back the two of them, count
    // and images included.
    EXPECT_EQ(doc2->history().count(), steps + 1);
    EXPECT_EQ(doc2->history().undoText(), QStringLiteral("ペット 2 匹の貼り付け（ペット 5〜6）"));

    doc2->history().undo();
    // Pasting without append starts at the current pet, so pet 3 is chosen again whatever the undo
    // made current.
    doc2->setCurrentPet(3);
    EXPECT_EQ(doc2->petCount(), 4);
    EXPECT_TRUE(doc2->pets().PetParam == before->PetParam);
    EXPECT_TRUE(doc2->pets().PetImage == before->PetImage);

    // Over pets 3 and 4, which hold values: asked first; a no changes nothing.
    dialogs2.confirmAnswers.push_back(false);
    pasteInto2({.append = false, .refs = RefChoice::Keep});
    EXPECT_EQ(dialogs2.questions.size(), 1);
    EXPECT_TRUE(doc2->pets().PetParam == before->PetParam);
    EXPECT_EQ(doc2->history().count(), steps + 1) << "the undone step is still there to redo";

    // Copied pets 2 and 3 now replace pets 3 and 4, and the count stays 4. Clear sets both
    // references to 0, the one whose target was copied as well as the other. Pet 4 ends up with
    // the weight 3 of copied pet 3.
    pasteInto2({.append = false, .refs = RefChoice::Clear});
    EXPECT_EQ(doc2->petCount(), 4);
    EXPECT_EQ(refOf(*doc2, 3), 0);
    EXPECT_EQ(refOf(*doc2, 4), 0);
    EXPECT_EQ(doc2->pets().paramByte(4, Field::Weight), 3);
    EXPECT_EQ(doc2->history().undoText(), QStringLiteral("ペット 2 匹の貼り付け（ペット 3〜4）"));
}

// The refused texts come first and the accepted one last. Each refusal is checked against the
// untouched two-pet document, which the accepted text then changes by adding pet 3.
TEST_F(PetClipboardTest, OtherProgramsTextBecomesPetsOrIsRefusedWithItsReason) {
    open(makeFile(QStringLiteral("a.MKC"), 2));
    const auto before = std::make_unique<PetTable>(doc->pets());
    struct Case {
        const char* text;
        QString reason; // empty: pasted as pet 3
    };
    const std::vector<Case> cases = {
        {"番号\t体重\t体重\n7\t1\t2\n", QStringLiteral("列「体重」: 同じ名前の列")},
        {"番号\t体重\n7\t30\n8\tabc\n", QStringLiteral("3 行目、列「体重」: 整数ではありません")},
        {"番号\t西半島\n7\t2\n", QStringLiteral("2 行目、列「西半島」")},
        {"番号\t体重\n7\t30\t1\n", QStringLiteral("2 行目: 欄が 3 個あります")},
        {"番号\t身長\n7\t30\n", QStringLiteral("1 行目、列「身長」: この名前の項目はありません")},
        {"7\t30\n8\t31\n", QStringLiteral("1 行目、列「7」")},
        {"番号\t体重\n", QStringLiteral("貼り付けるペットがありません")},
        {"番号\t体重\n7\t30\n", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.errors.clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        dialogs.petPasteAnswers.push_back(ui::PetPasteChoice{.append = true});
        window->mnuPastePets->trigger();
        settle();
        if (!c.reason.isEmpty()) {
            ASSERT_EQ(dialogs.errors.size(), 1);
            EXPECT_TRUE(dialogs.errors.front().contains(c.reason))
                << dialogs.errors.front().toStdString();
            EXPECT_EQ(doc->petCount(), 2);
            EXPECT_TRUE(doc->pets().PetParam == before->PetParam);
            EXPECT_FALSE(doc->isModified());
            // A refused text may leave the queued answer unused. It is dropped here so that it
            // cannot answer for a later case.
            dialogs.petPasteAnswers.clear();
            continue;
        }
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
        ASSERT_EQ(doc->petCount(), 3);
        EXPECT_EQ(doc->pets().paramByte(3, Field::Weight), 30);
        // The 7 under 番号 in the text is not kept: the pet is numbered by the place it lands in.
        EXPECT_EQ(doc->pets().paramWord(3, Field::PetNo), 3);
        // What the text leaves out is a new row's, frames blank.
        auto fresh = makeStartupTable();
        // Pet 1 of a startup table serves as the model of a new row. With the weight and number
        // set to the expected values, the whole parameter block can be compared at once.
        fresh->setParamByte(1, Field::Weight, 30);
        fresh->setParamWord(1, Field::PetNo, 3);
        EXPECT_TRUE(doc->pets().PetParam[3] == fresh->PetParam[1]);
        EXPECT_TRUE(doc->pets().PetImage[3] == ImageBlock{});
    }
}

TEST_F(PetClipboardTest, TheCopiedTextAloneBringsBackEveryColumnsValue) {
    // Values across every column's range, references among them.
    open(makeFile(QStringLiteral("a.MKC"), 3, [](PetTable& t) {
        for (const ui::ParamColumn& column : ui::parameterColumns()) {
            const ValueRange range = fieldRange(*column.field, 3);
            // Pet 2, the one copied, holds each column's highest value, where a value cut down on
            // its way through text would show.
            setFieldValue(t, 2, *column.field, range.high);
            setFieldValue(t, 3, *column.field, (range.low + range.high) / 2);
        }
    }));
    // No table window is open in this test, so the copy takes the current pet, and the paste adds
    // one pet, number 4.
    doc->setCurrentPet(2);
    window->mnuCopyPets->trigger();
    const QString text = QGuiApplication::clipboard()->mimeData()->text();
    // setText replaces the clipboard's whole content. The PetClipMime data goes with it, so the
    // paste has nothing but the text to work from.
    QGuiApplication::clipboard()->setText(text); // as another program hands it back

    // Keep leaves reference numbers as they are, so pet 4 can be compared with pet 2 in the
    // reference columns too.
    dialogs.petPasteAnswers.push_back(ui::PetPasteChoice{.append = true, .refs = RefChoice::Keep});
    window->mnuPastePets->trigger();
    settle();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    ASSERT_EQ(doc->petCount(), 4);
    for (const ui::ParamColumn& column : ui::parameterColumns()) {
        SCOPED_TRACE(column.caption.toStdString());
        EXPECT_EQ(fieldValue(doc->pets(), 4, *column.field),
                  fieldValue(doc->pets(), 2, *column.field));
    }
}

// The document holds 499 pets, one below the limit. Two more would make 501, and the paste is
// refused whole: the first of the two, which would still fit, is not added either.
TEST_F(PetClipboardTest, DamagedPetsAndTooManyPetsAreRefusedWithoutChange) {
    open(makeFile(QStringLiteral("a.MKC"), MaxPet - 1));
    const auto before = std::make_unique<PetTable>(doc->pets());
    PetTable small;
    small.PetCount = 2;
    const std::array<int, 2> two = {1, 2};
    const QByteArray good = encodePetClip(carryPets(small, two));
    struct Case {
        const char* name;
        QByteArray bytes;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"cut short", good.chopped(3), QStringLiteral("壊れています")},
        {"two pets after pet 499", good, QStringLiteral("ペットが 501 匹になります")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.errors.clear();
        auto* mime = new QMimeData;
        mime->setData(PetClipMime, c.bytes);
        // A readable text for one pet, which would fit as pet 500. Falling back to it would raise
        // the count and fail the test.
        mime->setText(QStringLiteral("番号\t体重\n1\t1\n")); // never read in its place
        // The clipboard takes ownership of the object, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(mime);
        dialogs.petPasteAnswers.push_back(ui::PetPasteChoice{.append = true});
        window->mnuPastePets->trigger();
        settle();
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors.front().contains(c.reason))
            << dialogs.errors.front().toStdString();
        EXPECT_EQ(doc->petCount(), MaxPet - 1);
        EXPECT_TRUE(doc->pets().PetParam == before->PetParam);
        dialogs.petPasteAnswers.clear();
    }
}

// The real question: overwrite and remap unless told otherwise; a cancel is
// no choice.
TEST(PetPasteQuestion, OffersEachPlaceAndEachWayWithReferences) {
    ui::QtUserDialogs dialogs;
    // Checks the buttons `checked` (object names), then accepts, or rejects
    // when there are none.
    const auto answer = [](QStringList checked, QStringList* shown) {
        // askPetPaste blocks until the dialog closes, so the answer has to be queued beforehand;
        // the timer fires inside the dialog's own event loop. `shown` points to a local of the
        // caller, which is still alive then because the call has not returned.
        QTimer::singleShot(0, [checked, shown] {
            auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!ask) {
                ADD_FAILURE() << "no question shown";
                return;
            }
            // Collected before any button is set, so `shown` holds the dialog's own preselection.
            for (const QRadioButton* button : ask->findChildren<QRadioButton*>()) {
                if (button->isChecked()) {
                    *shown << button->objectName();
                }
            }
            EXPECT_GE(ask->width(), ui::captionBarWidth(*ask));
            for (const QString& name : checked) {
                // Checking a radio button unchecks the others of its group; a group not named in
                // `checked` keeps its preselected button.
                ask->findChild<QRadioButton*>(name)->setChecked(true);
            }
            checked.isEmpty() ? ask->reject() : ask->accept();
        });
    };
    struct Case {
        QStringList checked;
        std::optional<ui::PetPasteChoice> choice;
    };
    // The third row names a reference button but no place, so overwriting stays chosen.
    const std::vector<Case> cases = {
        {{QStringLiteral("PetPastePlace0")}, ui::PetPasteChoice{}},
        {{QStringLiteral("PetPastePlace1"), QStringLiteral("PetPasteRefs1")},
         ui::PetPasteChoice{.append = true, .refs = RefChoice::Keep}},
        {{QStringLiteral("PetPasteRefs2")}, ui::PetPasteChoice{.refs = RefChoice::Clear}},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked.join(u' ').toStdString());
        QStringList shown;
        answer(c.checked, &shown);
        const auto choice = dialogs.askPetPaste(nullptr, 3, 12, 40);
        // The same two buttons are expected in each round: the choice made in the round before
        // must not carry over.
        EXPECT_EQ(shown,
                  (QStringList{QStringLiteral("PetPastePlace0"), QStringLiteral("PetPasteRefs0")}));
        // Fatal on a mismatch, since the lines below read both choices once the first has a value.
        ASSERT_EQ(choice.has_value(), c.choice.has_value());
        if (choice) {
            EXPECT_EQ(choice->append, c.choice->append);
            EXPECT_EQ(choice->refs, c.choice->refs);
        }
    }
}

} // namespace
