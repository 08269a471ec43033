/*
 * Pins down when a SelectList emits selectionChanged and what it then shows. A change of index
 * through select() or a key fires, at once and inside the call; filling, clearing, showValue(),
 * typed text and a refill of shared entries stay silent. The tests count signals with a
 * QSignalSpy, mostly around calls that should add none, so a stray signal fails them as surely as
 * a lost one.
 */
#include "ui/toolkit/select_list.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using mokorin::ui::SelectList;

TEST(SelectList, FiresOnlyWhenTheIndexChanges) {
    SelectList list;
    QSignalSpy spy(&list, &SelectList::selectionChanged);

    list.setEntries({QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2")});
    EXPECT_EQ(list.selected(), -1) << "filling selects nothing";
    list.appendEntries({QStringLiteral(" 3")});
    EXPECT_EQ(spy.count(), 0);

    list.select(0);
    // The index is 0 already, so the two calls give one signal.
    list.select(0);
    ASSERT_EQ(spy.count(), 1);
    // takeFirst() also empties the spy, so the next count starts from 0 again.
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 0);

    list.select(-1);
    list.select(7); // beyond the entries: no selection, already none
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), -1);

    list.select(2);
    // Drops the signal from select(2), leaving the spy to watch the clearing alone: losing a
    // selection that way is silent.
    spy.clear();
    list.clearEntries();
    list.setEntries({QStringLiteral(" 9")});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.shownText(), QString());
}

// showValue() moves the selection without a signal, and later select() calls are compared with the
// index it set.
TEST(SelectList, ShownValuesFireNothingAndLaterChoicesFireAsUsual) {
    SelectList list;
    list.setTypingAllowed(true);
    list.setEntries({QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2")});
    QSignalSpy spy(&list, &SelectList::selectionChanged);
    list.showValue(2);
    EXPECT_EQ(list.selected(), 2);
    // showValue(2) has already put the index at 2, so this is no change and fires nothing.
    list.select(2);
    list.showValue(7); // beyond the entries: no selection, an empty field
    EXPECT_EQ(list.selected(), -1);
    EXPECT_EQ(list.currentText(), QString());
    EXPECT_EQ(spy.count(), 0);
    list.showValue(1);
    // From the shown 1 to 0 and then to none: two changes, so two signals, carrying 0 and -1.
    list.select(0);
    list.select(-1);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(spy.at(1).at(0).toInt(), -1);
}

// The handler runs inside select() and not from the event loop, so code after a select() can count
// on its effects.
TEST(SelectList, HandlersRunAtOnceAndNested) {
    SelectList list;
    list.setEntries({QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2")});
    std::vector<int> seen;
    QObject::connect(&list, &SelectList::selectionChanged, &list, [&](int index) {
        seen.push_back(index);
        // If choosing the current index fired again, this call would recurse without end.
        list.select(index); // its own value again: no new event
        if (index == 1) {
            list.select(2); // a change from inside the handler runs nested
            // The markers show the order. select(1) logs 1, the nested select(2) logs 2 and
            // returns, then -100 follows, and -200 comes once the outer call is done.
            seen.push_back(-100);
        }
    });
    list.select(1);
    seen.push_back(-200);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -100, -200}));
}

// A choice made from the keyboard gives the same signal as select().
TEST(SelectList, KeysFireLikeTheProgram) {
    SelectList list;
    list.setEntries({QStringLiteral(" 0"), QStringLiteral(" 1")});
    list.select(0);
    QSignalSpy spy(&list, &SelectList::selectionChanged);
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(list.selected(), 1);
}

TEST(SelectList, TypedTextIsNeverReadNorChosen) {
    // Owns both child widgets and deletes them when the test ends. The second one is there to take
    // the focus away from the list.
    QWidget window;
    auto* list = new SelectList(&window);
    auto* other = new QLineEdit(&window);
    list->setTypingAllowed(true);
    list->setEntries(
        {QStringLiteral(" 0"), QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 5")});
    list->select(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy spy(list, &SelectList::selectionChanged);

    // An entry's exact text, then Enter, then leaving the field: none picks it.
    list->setFocus();
    list->lineEdit()->selectAll();
    // This is the exact text of entry 3, so a field that matched typed text against its entries
    // would jump there.
    QTest::keyClicks(list->lineEdit(), QStringLiteral(" 5"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list->selected(), 1);
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral(" 2"));
    // Losing the focus is the third chance for typed text to be taken up; the events are run so
    // that its effects are in before the checks.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(list->selected(), 1);
    EXPECT_EQ(list->currentText(), QStringLiteral(" 1")) << "the field shows the selection again";
    EXPECT_EQ(list->count(), 4) << "typed text is never inserted";
    EXPECT_EQ(spy.count(), 0);

    // The keys that move the selection still choose.
    list->setFocus();
    // Goes from 1 to 2, counted from the selection and not from the text typed before.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(list->selected(), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral(" 2"));
}

TEST(SelectList, SharedEntriesRefillEveryListQuietly) {
    // Declared before the lists, so it is destroyed after them and outlives their use of it.
    mokorin::ui::SharedEntries entries;
    SelectList editable, plain, other;
    editable.setTypingAllowed(true);
    // The lists are attached while there are no entries yet, so the setEntries call below has to
    // reach all three.
    for (SelectList* list : {&editable, &plain, &other})
        list->shareEntries(&entries);
    entries.setEntries({QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")});

    QSignalSpy editableSpy(&editable, &SelectList::selectionChanged);
    QSignalSpy plainSpy(&plain, &SelectList::selectionChanged);
    QSignalSpy otherSpy(&other, &SelectList::selectionChanged);
    for (SelectList* list : {&editable, &plain, &other}) {
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->selected(), -1) << "filling selects nothing";
    }
    editable.select(2);
    plain.select(1);
    // Only the entries are shared: choosing in two lists leaves the third without a selection.
    EXPECT_EQ(other.selected(), -1) << "each list keeps its own selection";
    EXPECT_EQ(editable.lineEdit()->text(), QStringLiteral(" 3"));
    EXPECT_EQ(editableSpy.count(), 1);
    EXPECT_EQ(plainSpy.count(), 1);

    // Index 1, selected in `plain`, still exists among the two new entries, yet its selection is
    // dropped like the others.
    entries.setEntries({QStringLiteral(" 1"), QStringLiteral(" 2")});
    for (SelectList* list : {&editable, &plain, &other}) {
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->selected(), -1);
        EXPECT_EQ(list->shownText(), QString());
    }
    EXPECT_EQ(editable.lineEdit()->text(), QString());
    // Still the one signal from select(2) above.
    EXPECT_EQ(editableSpy.count(), 1) << "a refill fires nothing";
    EXPECT_EQ(plainSpy.count(), 1);
    EXPECT_EQ(otherSpy.count(), 0);

    // After a refill the lists fire as before.
    other.select(0);
    ASSERT_EQ(otherSpy.count(), 1);
    EXPECT_EQ(otherSpy.takeFirst().at(0).toInt(), 0);
}
