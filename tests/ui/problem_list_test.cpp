// 問題一覧: a list that follows the document, rows that go to their place,
// F8 and Shift+F8 through it.

#include "ui/problem_list_window.h"

#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "data/pet_rules.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "ui/conditions_dialog.h"
#include "ui/frame_painter.h"
#include "ui/pet_overview_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTreeWidget>
#include <QUndoStack>

#include <set>
#include <tuple>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Says whether two problems are the same finding. The field is compared by its address, which
// works as long as both sides point into the same table of fields; severity and count are not
// compared.
bool samePlace(const Problem& a, const Problem& b) {
    return a.rule == b.rule && a.pet == b.pet && a.place == b.place && a.field == b.field &&
           a.index == b.index && a.value == b.value;
}

// Pet 2 evolves into pet 50 of 5; pet 3's first condition has its weight
// bounds crossed; pet 4 has a getting-up hour no list shows; pet 5's second
// life stone leads nowhere; every front frame is blank.
void prepareProblems(PetTable& t) {
    // 50 is beyond a count of 5 but within the 60 that a test raises the count to later, so that
    // test can watch this problem go away.
    t.setParamWord(2, condField(0, Cond::ShinkaPet), 50);
    t.setParamWord(3, condField(0, Cond::ShinkaPet), 4);
    t.setParamByte(3, condField(0, Cond::CondFlags), CondFlag::Weight);
    t.setParamByte(3, condField(0, Cond::WeightMin), 30);
    t.setParamByte(3, condField(0, Cond::WeightMax), 10);
    t.setParamByte(5, lsUseField(1), 2);
    t.setParamByte(5, lsShinkaField(1), 0);
    // One above the field's own limit, so the value stays just outside the list if the limit
    // moves. The cast needs a limit below 255, or the value would wrap to 0.
    t.setParamByte(4, Field::GetupHour,
                   static_cast<std::uint8_t>(petField(Field::GetupHour)->maxValue + 1));
}

// Adds the opening of the list, a comparison with a full check, and a way to enter a row by
// keyboard. Where a test asks what the whole list should hold, the answer comes from checkFile()
// and not from numbers written out.
class ProblemListTest : public MainWindowTest {
  protected:
    // Opens the list from the menu. A failure comes back as null, because ASSERT can't be used
    // where a value is returned, so the caller has to stop on it.
    ui::ProblemListWindow* openList() {
        window->mnuProblems->trigger();
        ui::ProblemListWindow* list = ui::ProblemListWindow::current();
        EXPECT_NE(list, nullptr);
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    void TearDown() override { delete ui::ProblemListWindow::current(); }
    // The list holds exactly what a check of the whole file finds, in order.
    void expectWholeCheck(ui::ProblemListWindow* list, const char* after) {
        // The list may re-check a single pet after an edit; a check of the whole file, made anew
        // each time, shows whether it missed a problem elsewhere. The rows are compared by
        // position, so the order counts as well.
        const std::vector<Problem> want = checkFile(doc->pets());
        const std::vector<Problem>& have = list->problems();
        // Stops before the loop reads past the shorter list. ASSERT leaves this helper, not the
        // test, which goes on.
        ASSERT_EQ(have.size(), want.size()) << after;
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_TRUE(samePlace(have[i], want[i]))
                << after << ": row " << i << " pet " << have[i].pet << " want pet " << want[i].pet;
        }
    }
    bool lists(ui::ProblemListWindow* list, RuleId rule, int pet) {
        return std::ranges::any_of(
            list->problems(), [&](const Problem& p) { return p.rule == rule && p.pet == pet; });
    }
    // Makes the first row of `rule` for `pet` current and presses Enter on it.
    void enterOn(ui::ProblemListWindow* list, RuleId rule, int pet) {
        QTreeWidget* tree = list->tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QVariant v = (*it)->data(0, Qt::UserRole);
            if (v.isValid() && v.value<Problem>().rule == rule && v.value<Problem>().pet == pet) {
                tree->setCurrentItem(*it);
                tree->setFocus();
                QTest::keyClick(tree, Qt::Key_Return);
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no row for pet " << pet;
    }
};

} // namespace

TEST_F(ProblemListTest, FollowsEditsUndoAndCount) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, prepareProblems));
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(window->isEnabled()) << "modeless";
    expectWholeCheck(list, "open");
    EXPECT_TRUE(lists(list, RuleId::ReferenceAboveCount, 2));
    EXPECT_TRUE(lists(list, RuleId::ValueOutsideList, 4));

    // A value mended (one pet re-checked), a reference dropped (pet 4 may now
    // be unreached), a frame drawn, each undone; the count raised.
    setField(*doc, 4, *petField(Field::GetupHour), 7);
    expectWholeCheck(list, "hour mended");
    EXPECT_FALSE(lists(list, RuleId::ValueOutsideList, 4));
    setField(*doc, 3, *petField(condField(0, Cond::ShinkaPet)), 0);
    expectWholeCheck(list, "reference dropped");
    FrameData dots{};
    dots.fill(0xFF);
    pasteFrame(*doc, 5, 0, dots, false);
    expectWholeCheck(list, "frame drawn");
    // The three edits are three steps on the stack. They are undone in reverse order, so the bad
    // hour of pet 4 is listed again after the last undo.
    for (int i = 0; i < 3; ++i) {
        doc->history().undo();
        expectWholeCheck(list, "undo");
    }
    EXPECT_TRUE(lists(list, RuleId::ValueOutsideList, 4));
    doc->setPetCount(60, QStringLiteral("ペット数"));
    expectWholeCheck(list, "count raised");
    EXPECT_FALSE(lists(list, RuleId::ReferenceAboveCount, 2));

    // The counts shown, and the filter.
    const auto count = [&](Severity s) {
        return std::ranges::count_if(list->problems(),
                                     [&](const Problem& p) { return p.severity == s; });
    };
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("counts"))->text(),
              QStringLiteral("エラー %1  警告 %2  注意 %3")
                  .arg(count(Severity::Error))
                  .arg(count(Severity::Warning))
                  .arg(count(Severity::Notice)));
    list->findChild<QCheckBox*>(QStringLiteral("show_warning"))->setChecked(false);
    for (const Problem& p : list->shownProblems()) {
        EXPECT_NE(p.severity, Severity::Warning);
    }
    // Hiding a severity changes the shown rows; problems() still holds them all, which is why the
    // warnings can be counted from it.
    EXPECT_EQ(list->shownProblems().size(), list->problems().size() - count(Severity::Warning));

    // One rule: only its rows, and they follow an edit.
    list->findChild<QCheckBox*>(QStringLiteral("show_warning"))->setChecked(true);
    auto* rule = list->findChild<QComboBox*>(QStringLiteral("rule"));
    rule->setCurrentIndex(rule->findData(static_cast<int>(RuleId::ValueOutsideList)));
    const auto shownPets = [&] {
        std::vector<int> pets;
        for (const Problem& p : list->shownProblems()) {
            EXPECT_EQ(p.rule, RuleId::ValueOutsideList);
            pets.push_back(p.pet);
        }
        return pets;
    };
    EXPECT_EQ(shownPets(), std::vector<int>{4});
    // Pet 2 gets an hour outside the list as well, and its row has to come in ahead of pet 4's
    // although it was made later.
    setField(*doc, 2, *petField(Field::GetupHour), 30);
    // Called for its effect: the list catches up with the edit before the shown rows are read.
    list->problems();
    EXPECT_EQ(shownPets(), (std::vector<int>{2, 4}));
}

TEST_F(ProblemListTest, ARowGoesToItsPetAndPlace) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, prepareProblems));
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);

    // Fields and life stones of the main window: the focus on their control.
    const struct {
        RuleId rule;
        int pet;
        const char* control;
    } fields[] = {
        {RuleId::ReferenceAboveCount, 2, "Combo_ShinkaType(0)"},
        {RuleId::ValueOutsideList, 4, "Combo_GetupHour"},
        {RuleId::StoneWithoutTarget, 5, "Combo_LSUse(1)"},
    };
    for (const auto& row : fields) {
        enterOn(list, row.rule, row.pet);
        EXPECT_EQ(doc->currentPet(), row.pet) << row.control;
        // focusWidget() speaks for the whole application, so this also shows that the focus left
        // the list for the main window.
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(QString::fromLatin1(row.control)))
            << row.control;
    }
    EXPECT_TRUE(window->navigator().canGoBack()) << "a visit to go back from";

    // A condition entry: the conditions dialog on pet 3.
    enterOn(list, RuleId::WeightBoundsCrossed, 3);
    EXPECT_EQ(doc->currentPet(), 3);
    auto* conditions = window->findChild<ui::Form2*>();
    ASSERT_NE(conditions, nullptr);
    // The dialog has to be gone before the next row is entered, because the list is disabled while
    // it is open.
    conditions->close();
    QApplication::processEvents();

    // A frame: the painter on its slot.
    enterOn(list, RuleId::EmptyFrontFrame, 5);
    EXPECT_EQ(doc->currentPet(), 5);
    auto* painter = window->findChild<ui::FramePainter*>();
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->slot(), 0);
    painter->close();
    QApplication::processEvents();
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ProblemListTest, F8AndShiftF8StepThroughTheShownRowsWrapping) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, prepareProblems));
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);
    // Errors and notices only: no row opens a dialog.
    list->findChild<QCheckBox*>(QStringLiteral("show_warning"))->setChecked(false);
    const std::vector<Problem> shown = list->shownProblems();
    ASSERT_GE(shown.size(), 2u);
    const auto on = [&] {
        return list->tree()->currentItem()->data(0, Qt::UserRole).value<Problem>();
    };

    window->activateWindow();
    // The first press lands on row 0. With 4 rows, presses 0 to 3 reach rows 0 to 3, and press 4
    // is row 4 % 4 = 0 again.
    for (std::size_t i = 0; i <= shown.size(); ++i) { // once past the end
        QTest::keyClick(window.get(), Qt::Key_F8);
        const Problem& want = shown[i % shown.size()];
        EXPECT_TRUE(samePlace(on(), want)) << "F8 " << i;
        // Pet 0 stands for a problem that belongs to no pet, and then the current pet is not
        // checked.
        EXPECT_TRUE(want.pet == 0 || doc->currentPet() == want.pet) << "F8 " << i;
    }
    // Now on the first row: back past the start to the last, from the list.
    list->activateWindow();
    QTest::keyClick(list->tree(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_TRUE(samePlace(on(), shown.back())) << "Shift+F8 wraps";
    QTest::keyClick(list->tree(), Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_TRUE(samePlace(on(), shown[shown.size() - 2]));
    // And from another view.
    window->mnuOverview->trigger();
    ui::PetOverviewWindow* overview = ui::PetOverviewWindow::current();
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview));
    overview->activateWindow();
    QTest::keyClick(overview->tiles(), Qt::Key_F8);
    // The steps before went to the last row, then to the one above it, so F8 comes back to the
    // last; all three windows move the same current row.
    EXPECT_TRUE(samePlace(on(), shown.back())) << "F8 in ペット一覧";
    // The fixture's TearDown removes the list but not this window.
    delete overview;
}

// Every rule fires on this file; the list's rows and mkctool check's lines
// name the same problems at the same places.
TEST_F(ProblemListTest, TheListAndMkctoolCheckFindTheSameProblems) {
    const QString path = makeFile(QStringLiteral("all.MKC"), 8, [](PetTable& t) {
        prepareProblems(t);
        t.setParamWord(6, condField(0, Cond::ShinkaPet), 6); // itself
        t.setParamWord(6, condField(1, Cond::ShinkaPet), 7); // a blank pet
        // With no dots drawn and its weight taken away, pet 7 is blank, which makes it a bad
        // target for pet 6.
        t.setParamByte(7, Field::Weight, 0);
        t.setParamByte(5, lsUseField(2), 0); // a target without a stone
        t.setParamByte(5, lsShinkaField(2), 3);
        t.setParamByte(8, Field::Weight, 0); // dots, no values
        // The dot goes into slot 2, so pet 8 has a picture while its front frame stays blank.
        setFramePixel(t.PetImage[8], 2, 1, 1, true);
    });
    open(path);
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);
    // (pet, rule, where: a field's offset, else the entry, slot or count)
    using Found = std::tuple<int, QString, int>;
    std::vector<Found> rows;
    for (QTreeWidgetItemIterator it(list->tree()); *it; ++it) {
        const QVariant v = (*it)->data(0, Qt::UserRole);
        if (v.isValid()) {
            const Problem p = v.value<Problem>();
            const std::string_view key = ruleOf(p.rule).key;
            rows.emplace_back(p.pet, QString::fromLatin1(key.data(), key.size()),
                              p.place == Place::Field  ? p.field->offset
                              : p.place == Place::File ? p.count
                                                       : p.index);
            EXPECT_FALSE((*it)->text(2).isEmpty());
        }
    }
    QProcess tool;
    // The tool reads the same file from disk, and the test does not edit the document after
    // opening it. Asking for 注意, the label of notices, brings those into the output; the tree
    // lists them too, so the two sides could not match without them.
    tool.start(QStringLiteral(MKCTOOL_PATH),
               {QStringLiteral("check"), QStringLiteral("--json"), QStringLiteral("--severity"),
                QStringLiteral("注意"), path});
    ASSERT_TRUE(tool.waitForFinished(60000));
    std::vector<Found> lines;
    for (const QJsonValue line : QJsonDocument::fromJson(tool.readAllStandardOutput()).array()) {
        const QJsonObject o = line.toObject();
        int where = 0;
        // Whichever of the keys is present gives the place; a key that is missing keeps the value
        // found so far. A line with a slot of 2 and no other key ends as 2.
        for (const char16_t* key : {u"offset", u"slot", u"condition", u"lifeStone", u"count"}) {
            where = o.contains(key) ? o[key].toInt() : where;
        }
        lines.emplace_back(o[u"pet"].toInt(), o[u"rule"].toString(), where);
    }
    // The order of the two outputs doesn't matter, so both are sorted by pet, rule and place. They
    // stay vectors, because a set would hide a problem reported twice by one side.
    std::ranges::sort(rows);
    std::ranges::sort(lines);
    EXPECT_EQ(rows, lines);
    std::set<QString> fired;
    for (const auto& row : rows) {
        fired.insert(std::get<1>(row));
    }
    // A rule added to rules() fails here until the file above is given a case for it.
    EXPECT_EQ(fired.size(), rules().size()) << "every rule fires";
}

// While a dialog of the main window is open (the main window and its views
// disabled), F8 changes nothing: the dialog edits the pet it opened on.
TEST_F(ProblemListTest, F8WaitsWhileADialogOfTheMainWindowIsOpen) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, prepareProblems));
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);
    // Row 0 is pet 1, the pet the dialog opens on and the one that must still be current after F8.
    find("Combo_Petnum")->select(0);
    QTest::mouseClick(window->Command1, Qt::LeftButton); // "条件設定"
    auto* conditions = window->findChild<ui::Form2*>();
    ASSERT_NE(conditions, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(conditions));
    conditions->activateWindow();
    QTest::keyClick(conditions, Qt::Key_F8);
    QApplication::processEvents();
    EXPECT_EQ(doc->currentPet(), 1);
    EXPECT_FALSE(list->isEnabled()) << "the list waits with the main window";
    conditions->close();
    QApplication::processEvents();
    EXPECT_TRUE(list->isEnabled());
}

TEST_F(ProblemListTest, EscClosesTheList) {
    ui::ProblemListWindow* list = openList();
    ASSERT_TRUE(list);
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(ui::ProblemListWindow::current(), nullptr);
}

TEST_F(ProblemListTest, TheStatusBarCountsErrorsAndWarningsAndOpensTheList) {
    const QSize client = window->centralWidget()->size();
    open(makeFile(QStringLiteral("pets.MKC"), 5, prepareProblems));
    QLabel* count = window->problemCount();
    ASSERT_NE(count, nullptr);
    const auto expectCount = [&](const char* after) {
        QApplication::processEvents();
        int errors = 0;
        int warnings = 0;
        // The expected counts come from a fresh check of the document. Notices are left out, as
        // the label has no place for them.
        for (const Problem& p : checkFile(doc->pets())) {
            errors += p.severity == Severity::Error ? 1 : 0;
            warnings += p.severity == Severity::Warning ? 1 : 0;
        }
        EXPECT_EQ(count->text(), QStringLiteral("エラー %1 警告 %2").arg(errors).arg(warnings))
            << after;
    };
    expectCount("open");
    // The space after the 1 keeps 10 or more errors from matching.
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("エラー 1 "))) << "pet 2's target";
    setField(*doc, 2, *petField(condField(0, Cond::ShinkaPet)), 0);
    expectCount("edit");
    EXPECT_TRUE(count->text().startsWith(QStringLiteral("エラー 0 ")));
    doc->history().undo();
    expectCount("undo");
    // With 3 pets, pet 3's target 4 is beyond the count as well, while pets 4 and 5 drop out.
    doc->setPetCount(3, QStringLiteral("ペット数"));
    expectCount("count");
    EXPECT_EQ(window->centralWidget()->size(), client) << "the controls keep their room";

    // The counter has worked up to here without a list open; the click is what opens it.
    EXPECT_EQ(ui::ProblemListWindow::current(), nullptr);
    QTest::mouseClick(count, Qt::LeftButton);
    EXPECT_NE(ui::ProblemListWindow::current(), nullptr);
}

TEST_F(ProblemListTest, F8WithoutTheListOpensItThenGoesToTheFirstRow) {
    // A new file: pet 1's front frame is blank, the first problem.
    QTest::keyClick(window.get(), Qt::Key_F8);
    ASSERT_NE(ui::ProblemListWindow::current(), nullptr);
    // The painter may appear only after the key press has returned, so the test waits for it while
    // events run.
    QTRY_VERIFY(window->findChild<ui::FramePainter*>() != nullptr);
    EXPECT_EQ(window->findChild<ui::FramePainter*>()->slot(), 0);
    window->findChild<ui::FramePainter*>()->close();
    QApplication::processEvents();
}
