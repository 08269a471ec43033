// パラメータ一覧: the table over the document, its filter, sorting, edits in
// place, batch edits, and copy and paste with spreadsheets.

#include "ui/parameter_table_window.h"

#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "document/pet_document.h"
#include "ui/parameter_columns.h"
#include "ui/parameter_table_model.h"
#include "ui/table_filter.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>

#include <functional>

using namespace mokorin;
using namespace mokorin::test;
using ui::ParameterTableModel;

namespace {

// Parameter columns follow FirstParam in the order of parameterColumns(), so the position there
// plus FirstParam is the model column. An unknown caption fails the test but does not stop it; the
// -1 then yields invalid indexes.
int columnOf(const QString& caption) {
    const auto& columns = ui::parameterColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].caption == caption) {
            return ParameterTableModel::FirstParam + static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no column " << caption.toStdString();
    return -1;
}

class ParameterTableTest : public MainWindowTest {
  protected:
    // Null until openTable has run, and then the window that current() reports.
    ui::ParameterTableWindow* table = nullptr;

    // Pets 1..count: weight = pet, lifetime 10 * (pet % 3), ability pet % 2,
    // then what `prepare` does.
    void openTable(int count, const std::function<void(PetTable&)>& prepare = {}) {
        open(makeFile(QStringLiteral("table.MKC"), count, [&](PetTable& t) {
            for (int p = 1; p <= count; ++p) {
                t.setParamByte(p, Field::Jumyo, static_cast<std::uint8_t>(10 * (p % 3)));
                t.setParamByte(p, Field::Nouryoku, static_cast<std::uint8_t>(p % 2));
            }
            if (prepare) {
                prepare(t);
            }
        }));
        window->mnuParamTable->trigger();
        table = ui::ParameterTableWindow::current();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
        // Key presses and focus changes need an active window, and the main window was active
        // until now.
        QApplication::setActiveWindow(table);
    }
    // Deleting a null pointer does nothing, so a test that ended before the table was opened
    // passes through here as well.
    void TearDown() override { delete ui::ParameterTableWindow::current(); }

    QTableView* view() { return table->view(); }
    // Rows here are rows of the view, after filter and sorting. An index taken from table->model()
    // instead counts pets in file order, pet 1 in row 0. The two must not be mixed.
    QModelIndex cell(int row, int column) { return table->proxy()->index(row, column); }
    // Reads the number column from top to bottom, so the result shows both which pets passed the
    // filter and in what order they stand.
    std::vector<int> shownPets() {
        std::vector<int> pets;
        for (int r = 0; r < table->proxy()->rowCount(); ++r) {
            pets.push_back(cell(r, ParameterTableModel::NumberColumn).data().toInt());
        }
        return pets;
    }
    // A click on `column`'s header, as the user sorts.
    void clickHeader(int column) {
        QHeaderView* header = view()->horizontalHeader();
        // A column beyond the right edge has to be scrolled into view first, because the click
        // position is relative to the visible part of the header. This needs at least one shown
        // row, as cell(0, column) is invalid otherwise.
        view()->scrollTo(cell(0, column));
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QApplication::processEvents();
    }
    QString headerText(int column) {
        return table->proxy()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    // Selects rows first..last of the view, the current cell in `column`.
    void selectRows(int first, int last, int column) {
        view()->setCurrentIndex(cell(first, column));
        // The selection comes after setCurrentIndex, which changes the selection itself. Only the
        // given column is selected, not the whole rows.
        view()->selectionModel()->select(QItemSelection(cell(first, column), cell(last, column)),
                                         QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(ParameterTableTest, FilterTextsKeepTheirRowsAndBadTextIsShownNotApplied) {
    openTable(12);
    struct Case {
        const char* text;
        std::vector<int> kept; // empty with `bad`: the rows stay as they were
        bool bad = false;
    };
    // Conditions are combined with and, numbers and ranges among themselves with or: "3 10-12"
    // keeps 3, 10, 11 and 12. For the fourth text, a lifetime up to 10 leaves pets whose number %
    // 3 is 0 or 1, and the ability word stands for value 1, the odd ones, which gives 1, 3, 7 and
    // 9. Full-width signs and digits count like plain ones.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"体重>9", {10, 11, 12}},
        {"体重 >= 11", {11, 12}},
        {"寿命<=10 能力=ゲットの確率大", {1, 3, 7, 9}},
        {"寿命＝２０", {2, 5, 8, 11}},
        {"3 10-12", {3, 10, 11, 12}},
        {"体重<5 2-8", {2, 3, 4}},
        {"能力!=なにもしない 体重<4", {1, 3}},
        {"西半島=0 体重=1", {1}},
        {"知能 1<1 体重=2", {2}},
        {"身長>3", {}, true},
        {"体重>たくさん", {}, true},
        {"体重", {}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a filter that keeps pets 1 and 2. A refused text must leave
        // exactly those rows, so it cannot pass by showing everything or nothing.
        table->setFilterText(QStringLiteral("体重<3"));
        ASSERT_EQ(shownPets(), (std::vector<int>{1, 2}));
        table->setFilterText(QString::fromUtf8(c.text));
        auto* error = table->findChild<QLabel*>(QStringLiteral("filterError"));
        // isVisibleTo asks whether the label would be seen if the table window is, so the result
        // does not depend on the window's state on the desktop.
        EXPECT_EQ(error->isVisibleTo(table), c.bad) << c.text;
        const std::vector<int> kept = c.bad ? std::vector<int>{1, 2} : c.kept;
        EXPECT_EQ(shownPets(), kept) << c.text;
    }
    table->setFilterText(QStringLiteral("体重>9"));
    EXPECT_EQ(table->findChild<QLabel*>(QStringLiteral("rowCount"))->text(),
              QStringLiteral("3 / 12 ペット"));
}

TEST_F(ParameterTableTest, SortingIsByValueWithTheNumberBreakingTies) {
    openTable(9);
    view()->sortByColumn(columnOf(QStringLiteral("寿命")), Qt::DescendingOrder);
    // Lifetimes are 20 for pets 2, 5 and 8, 10 for 1, 4 and 7, and 0 for the rest. Equal values
    // stay in ascending number order even though the sort itself is descending.
    EXPECT_EQ(shownPets(), (std::vector<int>{2, 5, 8, 1, 4, 7, 3, 6, 9}));
    view()->sortByColumn(columnOf(QStringLiteral("能力")), Qt::AscendingOrder);
    EXPECT_EQ(shownPets(), (std::vector<int>{2, 4, 6, 8, 1, 3, 5, 7, 9}));
}

// As in a spreadsheet: rows stay under the cursor while values change, the
// sorted column's header says so, and a click on a header sorts again.
TEST_F(ParameterTableTest, RowsStayPutAfterChangesUntilAHeaderIsClicked) {
    openTable(6);
    const int weight = columnOf(QStringLiteral("体重"));
    const std::vector<int> byNumber{1, 2, 3, 4, 5, 6};
    // The weights equal the pet numbers, so this first ascending sort leaves the rows in number
    // order and row r shows pet r + 1.
    clickHeader(weight);
    ASSERT_EQ(view()->horizontalHeader()->sortIndicatorSection(), weight);
    ASSERT_EQ(shownPets(), byNumber);
    EXPECT_EQ(headerText(weight), QStringLiteral("体重"));

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on each other. The paste stays in force throughout, which is why the order
    // remains stale after the undo, which takes back only the edit of pet 6.
    const Change changes[] = {
        {"a paste of three weights",
         [&] {
             selectRows(0, 2, weight);
             ASSERT_TRUE(table->pasteText(QStringLiteral("60\n50\n40")));
         }},
        {"an edit in place",
         [&] {
             view()->setCurrentIndex(cell(5, weight));
             ASSERT_TRUE(view()->model()->setData(cell(5, weight), 0, Qt::EditRole));
         }},
        {"an undo", [&] { doc->history().undo(); }},
        {"an edit in the main window",
         [&] {
             find("Combo_Petnum")->select(3); // pet 4
             find(QStringLiteral("Combo_Weight"))->select(200);
         }},
    };
    for (const Change& c : changes) {
        c.make();
        QApplication::processEvents();
        EXPECT_EQ(shownPets(), byNumber) << c.what;
        EXPECT_TRUE(table->proxy()->orderIsStale()) << c.what;
        EXPECT_EQ(headerText(weight), QStringLiteral("体重※")) << c.what;
    }
    EXPECT_EQ(view()->currentIndex().row(), 5) << "the cursor stays on its row";
    // Weights now 60, 50, 40, 200, 5, 6.
    clickHeader(weight); // the header's own toggle: descending
    // Sorted by 200, 60, 50, 40, 6, 5. The click both toggles the direction and brings the stale
    // order up to date.
    EXPECT_EQ(shownPets(), (std::vector<int>{4, 1, 2, 3, 6, 5}));
    EXPECT_FALSE(table->proxy()->orderIsStale());
    EXPECT_EQ(headerText(weight), QStringLiteral("体重"));
    clickHeader(weight);
    EXPECT_EQ(shownPets(), (std::vector<int>{5, 6, 3, 2, 1, 4}));

    // A change that keeps the order marks nothing.
    ASSERT_TRUE(view()->model()->setData(cell(0, weight), 4, Qt::EditRole));
    QApplication::processEvents();
    EXPECT_FALSE(table->proxy()->orderIsStale());
}

// A filtered row stays when an edit takes it out of the filter's reach, and
// a pet an edit brings in waits, until the filter is applied again.
TEST_F(ParameterTableTest, AFilterIsAppliedAgainByEnterOrAHeaderClick) {
    openTable(6);
    const int weight = columnOf(QStringLiteral("体重"));
    auto* filter = table->findChild<QLineEdit*>(QStringLiteral("filterText"));
    ASSERT_NE(filter, nullptr);
    table->setFilterText(QStringLiteral("体重<4"));
    ASSERT_EQ(shownPets(), (std::vector<int>{1, 2, 3}));
    // These edits go through the source model, where row 1 is pet 2 and row 5 is pet 6. Pet 6 is
    // filtered out and has no row in the view to edit.
    ASSERT_TRUE(table->model()->setData(table->model()->index(1, weight), 99, Qt::EditRole));
    ASSERT_TRUE(table->model()->setData(table->model()->index(5, weight), 0, Qt::EditRole));
    QApplication::processEvents();
    EXPECT_EQ(shownPets(), (std::vector<int>{1, 2, 3}));
    QTest::keyClick(filter, Qt::Key_Return);
    // Applying the filter again drops pet 2 with weight 99 and brings in pet 6 with weight 0.
    EXPECT_EQ(shownPets(), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(table->findChild<QLabel*>(QStringLiteral("rowCount"))->text(),
              QStringLiteral("3 / 6 ペット"));

    // Pet 1 now weighs 50 and no longer fits, yet stays until the header is clicked.
    ASSERT_TRUE(table->model()->setData(table->model()->index(0, weight), 50, Qt::EditRole));
    QApplication::processEvents();
    EXPECT_EQ(shownPets(), (std::vector<int>{1, 3, 6}));
    clickHeader(weight);
    // The click filters and sorts in one go: pet 1 is gone, and pet 6 with weight 0 comes before
    // pet 3 with weight 3.
    EXPECT_EQ(shownPets(), (std::vector<int>{6, 3}));
}

// Every column shows its caption (with the sort mark) and its longest list
// word whole, 能力's 「ゲットの確率大」 included.
TEST_F(ParameterTableTest, ColumnsAreAsWideAsTheirCaptionAndLongestWord) {
    openTable(3);
    const QFontMetrics cells(view()->font());
    const QFontMetrics header(view()->horizontalHeader()->font());
    const auto& columns = ui::parameterColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ui::ParamColumn& column = columns[i];
        const int c = ParameterTableModel::FirstParam + static_cast<int>(i);
        int widest = 0;
        if (column.show == ui::ColumnShow::Words) {
            // Entries are asked for with the pet count 3. Columns that do not show words are
            // measured by their caption alone.
            for (const QString& word : ui::columnEntries(column, 3)) {
                widest = std::max(widest, cells.horizontalAdvance(word));
            }
        }
        const int width = view()->columnWidth(c);
        EXPECT_GT(width, widest) << column.caption.toStdString();
        // The header's height is added as room for the sort arrow, so a sorted and stale column
        // still shows its caption whole.
        EXPECT_GT(width,
                  header.horizontalAdvance(column.caption + ui::ParameterTableProxy::StaleMark) +
                      header.height())
            << column.caption.toStdString();
    }
    // Checked by name too, so the longest ability word stays covered even if the loop above no
    // longer treated this column as one of words.
    const int ability = columnOf(QStringLiteral("能力"));
    EXPECT_GT(view()->columnWidth(ability),
              cells.horizontalAdvance(QStringLiteral("ゲットの確率大")));
}

TEST_F(ParameterTableTest, EditsAreStepsTheMainWindowShowsAtOnce) {
    openTable(5);
    ui::ParameterTableModel* model = table->model();
    const int undoBefore = doc->history().count();
    // The edit goes through the document, so the table, the main window's list and the undo text,
    // which is the column's caption, all follow from one call.
    EXPECT_TRUE(
        model->setData(model->index(0, columnOf(QStringLiteral("体重"))), 77, Qt::EditRole));
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 77);
    EXPECT_EQ(find(QStringLiteral("Combo_Weight"))->selected(), 77) << "pet 1 is current";
    EXPECT_EQ(doc->history().undoText(), QStringLiteral("体重"));

    const QModelIndex island = model->index(0, columnOf(QStringLiteral("西半島")));
    EXPECT_TRUE(model->setData(island, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("Check(0)"))->isChecked());
    // The first island is bit 5 of the byte, hence 0x20, the same bit that box 0 shows in the main
    // window.
    EXPECT_EQ(pets().paramByte(1, Field::GetPlace), 0x20);

    const QModelIndex target = model->index(1, columnOf(QStringLiteral("進化するﾍﾟｯﾄ番号 2")));
    // Five pets are open, so 6 names no pet. The refusal returns false and leaves no step behind.
    EXPECT_FALSE(model->setData(target, 6, Qt::EditRole)) << "above the count";
    EXPECT_TRUE(model->setData(target, 5, Qt::EditRole));
    EXPECT_EQ(pets().paramWord(2, condField(1, Cond::ShinkaPet)), 5);

    const QModelIndex mode = model->index(2, columnOf(QStringLiteral("知能（未満/以上） 3")));
    EXPECT_TRUE(model->setData(mode, 1, Qt::EditRole));
    // This column is one bit of the condition's flag byte: 1 sets the bit and is shown as "or
    // more", 0 as "less than".
    EXPECT_EQ(pets().paramByte(3, condField(2, Cond::CondFlags)), CondFlag::Chinou);
    EXPECT_EQ(mode.data().toString(), QStringLiteral("以上"));

    // Five calls but four steps, as the refused one does not count. Four undos therefore lead back
    // to the values the file had.
    EXPECT_EQ(doc->history().count(), undoBefore + 4);
    for (int i = 0; i < 4; ++i)
        doc->history().undo();
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 1);
    EXPECT_EQ(model->index(0, columnOf(QStringLiteral("体重"))).data().toString(),
              QStringLiteral("1"));
    EXPECT_EQ(pets().paramByte(1, Field::GetPlace), 0);
}

TEST_F(ParameterTableTest, AValueNoListShowsIsMarkedAndNeverChangedByShowingIt) {
    openTable(3);
    // Written straight into the table, past the document, so there is no undo step and the
    // document still counts as unmodified. That makes the last check below meaningful.
    pets().setParamByte(2, Field::GetupHour, 30);             // hours end at 23
    pets().setParamWord(2, condField(0, Cond::ShinkaPet), 9); // above the count
    view()->sortByColumn(columnOf(QStringLiteral("起きる時間（時）")), Qt::DescendingOrder);
    const QModelIndex hour = table->model()->index(1, columnOf(QStringLiteral("起きる時間（時）")));
    EXPECT_EQ(hour.data().toString(), QStringLiteral("30"));
    EXPECT_TRUE(hour.data(ParameterTableModel::OutsideListRole).toBool());
    EXPECT_FALSE(hour.data(Qt::ToolTipRole).toString().isEmpty());
    const QModelIndex target =
        table->model()->index(1, columnOf(QStringLiteral("進化するﾍﾟｯﾄ番号 1")));
    EXPECT_TRUE(target.data(ParameterTableModel::OutsideListRole).toBool());
    // Opening an editor on it and leaving without a choice writes nothing.
    view()->setCurrentIndex(table->proxy()->mapFromSource(hour));
    view()->edit(view()->currentIndex());
    QApplication::processEvents();
    // Moving the focus back to the view ends the editing without a choice having been made.
    view()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pets().paramByte(2, Field::GetupHour), 30);
    // Even writing 30 back as it was would not be allowed to count as an edit.
    EXPECT_FALSE(doc->isModified());
}

TEST_F(ParameterTableTest, ARowOfAPetWithProblemsCarriesAMarkThatFollowsTheDocument) {
    // Drawn pets on an island; pet 2 evolves into pet 3.
    openTable(4, [](PetTable& t) {
        // One drawn pixel and one capture place per pet give a starting state without marks, which
        // is checked before anything is changed.
        for (int p = 1; p <= 4; ++p) {
            setFramePixel(t.PetImage[static_cast<std::size_t>(p)], 0, 7, 7, true);
            t.setParamByte(p, Field::GetPlace, 1);
        }
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 3);
    });
    const auto number = [&](int pet) {
        return table->model()->index(pet - 1, ParameterTableModel::NumberColumn);
    };
    for (int pet = 1; pet <= 4; ++pet) {
        EXPECT_TRUE(number(pet).data(Qt::DecorationRole).isNull()) << "pet " << pet;
    }
    // The spy begins after the file has loaded, so it records just the signals that the following
    // edits cause.
    QSignalSpy changes(table->model(), &QAbstractItemModel::dataChanged);
    // Pet 3 emptied: pet 2 now evolves into a blank pet.
    doc->setParamBlock(3, ParamBlock{}, QStringLiteral("消去"));
    doc->setImage(3, ImageBlock{}, QStringLiteral("消去"));
    QApplication::processEvents();
    // The change is made on pet 3, but the mark of pet 2 depends on it. The view repaints that
    // cell only if a signal starts exactly at its index.
    EXPECT_TRUE(std::ranges::any_of(changes, [&](const QList<QVariant>& c) {
        return c[0].toModelIndex() == number(2);
    })) << "pet 2's mark is shown again";
    EXPECT_FALSE(number(2).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(number(2).data(Qt::ToolTipRole).toString().contains(QStringLiteral("警告: ")));
    // Pet 4 has no link to pet 3 and serves as the control.
    EXPECT_TRUE(number(4).data(Qt::DecorationRole).isNull());
    // Two undos, because parameters and image were cleared in two separate steps.
    doc->history().undo();
    doc->history().undo();
    QApplication::processEvents();
    EXPECT_TRUE(number(2).data(Qt::DecorationRole).isNull());
}

TEST_F(ParameterTableTest, TypedDigitsPickTheValueAndEnterKeepsIt) {
    openTable(3);
    view()->setFocus();
    view()->setCurrentIndex(cell(1, columnOf(QStringLiteral("体重"))));
    // The first digit opens the editor and is passed on to it. The second digit has to go to the
    // editor, which now has the focus.
    QTest::keyClick(view(), Qt::Key_5);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_0);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the item view commits after the key
    EXPECT_EQ(pets().paramByte(2, Field::Weight), 50);
    // One step for the finished value 50; the 5 on the way there must not be recorded.
    EXPECT_EQ(doc->history().count(), 1);
}

TEST_F(ParameterTableTest, DoubleClickOrEnterMakesThePetCurrent) {
    openTable(6);
    // Descending by number puts pet 5 in row 1 and pet 3 in row 3, so a mix-up of view row and pet
    // number would pick the wrong pet.
    view()->sortByColumn(ParameterTableModel::NumberColumn, Qt::DescendingOrder);
    const QModelIndex row2 = cell(1, ParameterTableModel::NumberColumn); // pet 5
    const QRect at = view()->visualRect(row2);
    // A double-click's first press, then the double-click itself.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(doc->currentPet(), 5);
    // List indexes start at 0, so pet 5 is entry 4.
    EXPECT_EQ(find(QStringLiteral("Combo_Petnum"))->selected(), 4);
    view()->setFocus();
    view()->setCurrentIndex(cell(3, ParameterTableModel::NumberColumn)); // pet 3
    QTest::keyClick(view(), Qt::Key_Return);
    EXPECT_EQ(doc->currentPet(), 3);
    window->mnuBack->trigger();
    EXPECT_EQ(doc->currentPet(), 5) << "the table's moves are remembered";
}

TEST_F(ParameterTableTest, BatchEditsSetManyPetsAsOneStep) {
    openTable(8);
    table->setFilterText(QStringLiteral("寿命=10"));
    ASSERT_EQ(shownPets(), (std::vector<int>{1, 4, 7}));
    const int weight = columnOf(QStringLiteral("体重"));
    view()->setCurrentIndex(cell(0, weight));
    // Selects the shown rows, which are pets 1, 4 and 7. The current cell set before decides that
    // the weight is the column to be set.
    view()->selectAll();
    dialogs.entryAnswers.push_back(99);
    table->setSelectedPets();
    // Pets hidden by the filter keep their own number as weight; the three shown ones have 99.
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(pets().paramByte(p, Field::Weight), p % 3 == 1 ? 99 : p) << p;
    EXPECT_EQ(doc->history().count(), 1);
    EXPECT_EQ(doc->history().undoText(), QStringLiteral("選択したペットの体重を設定"));
    EXPECT_EQ(find(QStringLiteral("Combo_Weight"))->selected(), 99);

    // A cancelled entry dialog must not add an empty step.
    dialogs.entryAnswers.push_back(-1); // キャンセル
    table->setSelectedPets();
    EXPECT_EQ(doc->history().count(), 1);

    const int target = columnOf(QStringLiteral("進化するﾍﾟｯﾄ番号 1"));
    // Set directly in the table, so these references are not in the history and the undo count
    // below covers just the two batch edits.
    for (int p : {1, 4, 7})
        pets().setParamWord(p, condField(0, Cond::ShinkaPet), 8);
    // Rows 0 and 1 are pets 1 and 4. Pet 7 is shown but not selected and must keep its reference
    // to pet 8.
    selectRows(0, 1, target);
    table->clearSelectedReferences();
    EXPECT_EQ(pets().paramWord(1, condField(0, Cond::ShinkaPet)), 0);
    EXPECT_EQ(pets().paramWord(4, condField(0, Cond::ShinkaPet)), 0);
    EXPECT_EQ(pets().paramWord(7, condField(0, Cond::ShinkaPet)), 8);
    // The first undo restores the cleared references, the second the weights.
    doc->history().undo();
    doc->history().undo();
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(pets().paramByte(p, Field::Weight), p) << p;
}

TEST_F(ParameterTableTest, CopyGivesAHeaderAndTheNumbersTheFileHolds) {
    openTable(4);
    const int ability = columnOf(QStringLiteral("能力"));
    // Selects the block from the number to the ability column, then takes out the columns between
    // them, so a selection with a gap is copied as two adjacent columns.
    view()->selectionModel()->select(
        QItemSelection(cell(1, ParameterTableModel::NumberColumn), cell(2, ability)),
        QItemSelectionModel::ClearAndSelect);
    view()->selectionModel()->select(
        QItemSelection(cell(1, ParameterTableModel::FrameColumn), cell(2, ability - 1)),
        QItemSelectionModel::Deselect);
    // Rows 1 and 2 are pets 2 and 3, with abilities 0 and 1. The numbers are copied although the
    // table shows words for them.
    EXPECT_EQ(table->selectionText(), QStringLiteral("番号\t能力\n2\t0\n3\t1\n"));
}

TEST_F(ParameterTableTest, PastesAreCheckedWholeAndRefusedWithoutAChange) {
    openTable(5);
    const int weight = columnOf(QStringLiteral("体重"));
    const int last = table->model()->columnCount() - 1;
    struct Case {
        const char* text;
        const char* says; // a part of the message
        int column;       // where the paste starts
    };
    // Several texts begin with a row that could be applied. In the first, pet 1's values are valid
    // and pet 2's weight 300 is not, and still nothing may be written.
    const Case refused[] = {
        {"体重\t寿命\n10\t20\n300\t20\n", "ペット2の「体重」: 「300」は 0〜255 の値ではありません",
         weight},
        {"番号\t体重\n1\t10\n6\t10\n", "ペットの数（5）を超える行です", weight},
        {"10\n20\n30\n40\n50\n60\n", "ペットの数（5）を超える行です", weight},
        {"番号\t進化するﾍﾟｯﾄ番号 1\n2\t6\n", "「6」は 0〜5 の値ではありません", weight},
        {"番号\t能力\n2\tそらをとぶ\n", "「そらをとぶ」は 0〜10 の値ではありません", weight},
        {"0\t0\n", "表の右端を超えます", last},
        {"1\t2\n", "番号と正面の列には貼り付けられません", ParameterTableModel::NumberColumn},
        {"\"10\t20\n", "1行目が読めません", weight},
    };
    for (const Case& c : refused) {
        dialogs.errors.clear();
        // The start cell matters for texts without a header: from the last column, a second value
        // has no column left to go to.
        view()->setCurrentIndex(cell(0, c.column));
        EXPECT_FALSE(table->pasteText(QString::fromUtf8(c.text))) << c.text;
        ASSERT_EQ(dialogs.errors.size(), 1) << c.text;
        EXPECT_TRUE(dialogs.errors.front().contains(QString::fromUtf8(c.says)))
            << dialogs.errors.front().toStdString();
        EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("何も貼り付けませんでした")));
        EXPECT_EQ(doc->history().count(), 0) << c.text;
    }
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(pets().paramByte(p, Field::Weight), p);

    // By header and number, in any order; words as the lists show them.
    EXPECT_TRUE(table->pasteText(QStringLiteral("能力,番号,体重\nゲットの確率 0,3,30\n1,5,50\n")));
    // The pasted word is the list entry with index 2, so 2 is what gets stored.
    EXPECT_EQ(pets().paramByte(3, Field::Nouryoku), 2);
    EXPECT_EQ(pets().paramByte(3, Field::Weight), 30);
    EXPECT_EQ(pets().paramByte(5, Field::Weight), 50);
    // By position from the current cell; one value over a selection fills it.
    view()->setCurrentIndex(cell(0, weight));
    EXPECT_TRUE(table->pasteText(QStringLiteral("11\n12\n")));
    EXPECT_EQ(pets().paramByte(1, Field::Weight), 11);
    EXPECT_EQ(pets().paramByte(2, Field::Weight), 12);
    selectRows(2, 4, weight);
    // The current cell is in the selection of three rows, and the single value goes to pets 3, 4
    // and 5.
    EXPECT_TRUE(table->pasteText(QStringLiteral("7")));
    for (int p = 3; p <= 5; ++p)
        EXPECT_EQ(pets().paramByte(p, Field::Weight), 7) << p;
    // Three accepted pastes, three steps; the refused ones before them left the history empty.
    EXPECT_EQ(doc->history().count(), 3);
}

TEST_F(ParameterTableTest, APasteOf500RowsIsOneStepAndCopyPasteGoesBackUnchanged) {
    openTable(MaxPet);
    view()->selectAll();
    // Copied before any change, so it holds the values that the undo further down brings back.
    const QString all = table->selectionText();
    QString text = QStringLiteral("番号\t体重\t寿命\n");
    // Weights run against the pet number and wrap at 256: pet 255 gets 0, pet 256 gets 255 and pet
    // 300 gets 211.
    for (int p = 1; p <= MaxPet; ++p)
        text += QStringLiteral("%1\t%2\t%3\n").arg(p).arg(255 - p % 256).arg(p % 100);
    EXPECT_TRUE(table->pasteText(text));
    EXPECT_EQ(doc->history().count(), 1);
    for (int p = 1; p <= MaxPet; ++p) {
        EXPECT_EQ(pets().paramByte(p, Field::Weight), 255 - p % 256);
        EXPECT_EQ(pets().paramByte(p, Field::Jumyo), p % 100);
    }
    doc->history().undo();
    EXPECT_TRUE(table->pasteText(all)) << "a whole copy pastes back";
    EXPECT_EQ(doc->history().count(), 1) << "changing nothing is no step";
    // The count of 1 is the undone paste, still there to be redone. A new step would have replaced
    // it and also given a count of 1, so it is the index 0 that shows nothing was pushed.
    EXPECT_EQ(doc->history().index(), 0);
}

TEST_F(ParameterTableTest, APasteTakesMkctoolsNamesAndKeepsTheOtherBitsOfAByte) {
    openTable(3);
    // 0xC1 has the two bits that belong to no island and one island bit set, to show that a paste
    // into a single island column leaves its neighbours alone.
    pets().setParamByte(2, Field::GetPlace, 0xC1);
    view()->setCurrentIndex(cell(0, columnOf(QStringLiteral("体重"))));
    // The current cell is in pet 1's row, but the "pet" column in the header decides the target,
    // so pet 2 is changed.
    EXPECT_TRUE(table->pasteText(QStringLiteral(
        "pet\tWeight\tGetPlace.1\tShinkaCond.1.CondFlags.Chinou\n2\t40\t1\t以上\n")));
    EXPECT_EQ(pets().paramByte(2, Field::Weight), 40);
    EXPECT_EQ(pets().paramByte(2, Field::GetPlace), 0xC1 | placeBit(0));
    EXPECT_EQ(pets().paramByte(2, condField(0, Cond::CondFlags)), CondFlag::Chinou);
    // Three fields in one paste make one step.
    EXPECT_EQ(doc->history().count(), 1);

    // A refusal names the pet and the caption, whatever the header said.
    dialogs.errors.clear();
    // Three pets are open and life-stone numbers start at 1, so the allowed range in the message
    // is 1 to 3.
    EXPECT_FALSE(table->pasteText(QStringLiteral("pet\tLSUse.2\n3\t4\n")));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(
        dialogs.errors.front(),
        QStringLiteral("ペット3の「使用ライフストーン番号 2」: 「4」は 1〜3 の値ではありません。\n"
                       "何も貼り付けませんでした。"));
}

} // namespace
