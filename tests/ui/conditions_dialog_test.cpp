/*
 * Drives the dialog that edits a pet's three evolution conditions through its real widgets and
 * compares whole parameter blocks. The fixture opens it with a click in the main window, the tests
 * make choices in its lists, and the dialog gathers them in a copy of its own, workParam. Command1
 * brings that copy back into PetParam and refreshes the main window, while Command2 and the close
 * box drop it. Expected values therefore start from a block saved beforehand, with just the bytes
 * under test altered.
 */
#include "ui/conditions_dialog.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Names without the group index, which the tests append: with k = 2, Combo_Sick becomes
// Combo_Sick(2). The UpDown and InOut lists share the flag byte of their group, one bit each.
const char* const ListNames[] = {
    "Combo_ShinkaPet",   "Combo_Chinou",    "Combo_ChinouUpDown", "Combo_Kigen",
    "Combo_KigenUpDown", "Combo_WeightMin", "Combo_WeightMax",    "Combo_WeightInOut",
    "Combo_OnakaMin",    "Combo_OnakaMax",  "Combo_OnakaInOut",   "Combo_Sick",
    "Combo_SickUpDown",  "Combo_Unchi",     "Combo_UnchiUpDown",
};

// Every byte different and many of them beyond what the lists offer.
ParamBlock scrambled() {
    ParamBlock b{};
    // The multiplier is odd, so values repeat only after 256 bytes. Byte 25 becomes 936 mod 256 =
    // 168, far past the 8 entries of Combo_Unchi(0).
    for (int i = 0; i < ParamBytes; ++i)
        b[std::size_t(i)] = std::uint8_t(i * 37 + 11);
    // Group 0 starts with every mode bit set and group 2 with none, so bits can be tested in both
    // directions. Bits 0 and 1 are set in all three groups because no list owns them and a commit
    // must keep them.
    b[std::size_t(condField(0, Cond::CondFlags))] = 0xFF;
    b[std::size_t(condField(1, Cond::CondFlags))] = 0x5B; // bit 7 clear, bits 0 and 1 set
    b[std::size_t(condField(2, Cond::CondFlags))] = 0x03;
    return b;
}

class ConditionsTest : public MainWindowTest {
  protected:
    // Counts the open dialogs instead of taking the first, so a second one is noticed. The count
    // check is not fatal: with no dialog the result is null, and callers assert on it before going
    // on.
    ui::Form2* openDialog() {
        QTest::mouseClick(window->Command1, Qt::LeftButton); // "条件設定"
        const auto open = window->findChildren<ui::Form2*>();
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : open.front();
    }
    static SelectList* list(ui::Form2* dialog, const QString& name) {
        auto* l = dialog->findChild<SelectList*>(name);
        EXPECT_NE(l, nullptr) << name.toStdString();
        return l;
    }
    static void click(ui::Form2* dialog, const char* button) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // A closed dialog is deleted on the next turn of the event loop.
    void expectMainWindowBack() {
        // Until the event loop has turned, the closed dialog is still a child of the window and
        // would be found below.
        settle();
        EXPECT_TRUE(window->findChildren<ui::Form2*>().isEmpty());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));
    }
    // The dialog is gone when this returns, so its pointer must not be used afterwards; the tests
    // look at pets() or the main window from here on.
    void commit(ui::Form2* dialog) {
        click(dialog, "Command1");
        expectMainWindowBack();
    }
};

} // namespace

TEST_F(ConditionsTest, OpensOnTheStoredConditionsOverADisabledMainWindow) {
    open(makeFile(QStringLiteral("pets.MKC"), 5, [](PetTable& t) {
        t.setParamWord(2, condField(0, Cond::ShinkaPet), 3);
        // The byte is 0xA3: bits 7 and 5 are set and bits 6 and 4 clear, which is why the table of
        // shown texts below expects 以上 and 間 but 未満 and 外.
        t.setParamByte(2, condField(0, Cond::CondFlags), 0x80 | 0x20 | 0x03);
        t.setParamByte(2, condField(0, Cond::Chinou), 200);
        t.setParamByte(2, condField(0, Cond::Unchi), 7);
        t.setParamWord(2, condField(1, Cond::ShinkaPet), 6); // above the count
        t.setParamByte(2, condField(1, Cond::Unchi), 9);     // above the list
    }));
    // Items count from 0 and pets from 1, so item 1 is pet 2, the one prepared above.
    find("Combo_Petnum")->select(1);
    const ParamBlock before = pets().PetParam[2];

    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("進化条件設定"));
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QPushButton*>(QStringLiteral("Command1")));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(window->close()) << "the main window's close box is ignored";
    // A disabled window takes no clicks, so this one must not open a second dialog.
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_EQ(window->findChildren<ui::Form2*>().size(), 1);

    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("Frame1(%1)").arg(k))->title(),
                  QStringLiteral("進化するペットの番号"));
        for (const char* name : ListNames) {
            SelectList* l = list(dialog, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k));
            EXPECT_TRUE(l->isEditable()) << name;
            EXPECT_EQ(l->parentWidget()->objectName(), QStringLiteral("Frame1(%1)").arg(k)) << name;
        }
        // One entry for each pet plus entry 0, so five pets give six.
        EXPECT_EQ(list(dialog, QStringLiteral("Combo_ShinkaPet(%1)").arg(k))->count(), 6);
        EXPECT_EQ(list(dialog, QStringLiteral("Combo_Unchi(%1)").arg(k))->count(), 8);
        // 256 entries cover every value a byte can hold, whereas an Unchi value above 7 has no
        // entry to select.
        EXPECT_EQ(list(dialog, QStringLiteral("Combo_Sick(%1)").arg(k))->count(), 256);
        EXPECT_EQ(list(dialog, QStringLiteral("Combo_ChinouUpDown(%1)").arg(k))->itemText(1),
                  QStringLiteral("以上"));
        EXPECT_EQ(list(dialog, QStringLiteral("Combo_OnakaInOut(%1)").arg(k))->itemText(0),
                  QStringLiteral("外"));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label5(%1)").arg(k))->text(),
                  QStringLiteral("～"));
    }

    // Numbers appear with a leading space. Target 6 among five pets and Unchi 9 in a list ending
    // at 7 match no entry, so their text is empty.
    const std::pair<const char*, const char*> shown[] = {
        {"Combo_ShinkaPet(0)", " 3"},     {"Combo_Chinou(0)", " 200"},
        {"Combo_Unchi(0)", " 7"},         {"Combo_ChinouUpDown(0)", "以上"},
        {"Combo_KigenUpDown(0)", "未満"}, {"Combo_WeightInOut(0)", "間"},
        {"Combo_OnakaInOut(0)", "外"},    {"Combo_ShinkaPet(1)", ""},
        {"Combo_Unchi(1)", ""},           {"Combo_Kigen(2)", " 0"},
    };
    for (const auto& [name, text] : shown) {
        EXPECT_EQ(list(dialog, QLatin1String(name))->currentText(), QString::fromUtf8(text))
            << name;
    }
    EXPECT_EQ(list(dialog, QStringLiteral("Combo_Unchi(1)"))->selected(), -1);
    // The block includes the 6 and the 9 that no list can show, so opening must neither clamp nor
    // clear them.
    EXPECT_EQ(dialog->workParam(), before) << "showing the conditions writes back what it shows";

    list(dialog, QStringLiteral("Combo_Unchi(1)"))->select(3);
    EXPECT_EQ(dialog->workParam()[std::size_t(condField(1, Cond::Unchi))], 3);
    EXPECT_EQ(pets().PetParam[2], before) << "only the copy changes";
    click(dialog, "Command2");
}

TEST_F(ConditionsTest, CancelAndTheCloseBoxDropTheCopy) {
    const std::function<void(ui::Form2*)> ways[] = {
        [](ui::Form2* d) { click(d, "Command2"); },
        [](ui::Form2* d) { EXPECT_TRUE(d->close()); },
    };
    pets().PetParam[1] = scrambled();
    const ParamBlock before = pets().PetParam[1];
    // Both ways work on the same pet, so the second pass also relies on the first having left the
    // block alone.
    for (const auto& closeDialog : ways) {
        ui::Form2* dialog = openDialog();
        ASSERT_TRUE(dialog);
        list(dialog, QStringLiteral("Combo_ShinkaPet(0)"))->select(1);
        list(dialog, QStringLiteral("Combo_Sick(2)"))->select(40);
        list(dialog, QStringLiteral("Combo_WeightInOut(1)"))->select(1);
        closeDialog(dialog);
        expectMainWindowBack();
        EXPECT_EQ(pets().PetParam[1], before);
        // The main window was not refreshed: it still shows what it showed.
        EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 0"));
    }
}

TEST_F(ConditionsTest, CommitWithoutAChoiceWritesTheSameBlockAndRefreshes) {
    pets().PetParam[1] = scrambled(); // behind the main window's back
    const ParamBlock before = pets().PetParam[1];
    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    commit(dialog);
    EXPECT_EQ(pets().PetParam[1], before);
    // The item number in Combo_Weight is the stored byte itself, so the two compare directly.
    EXPECT_EQ(find("Combo_Weight")->selected(), before[Field::Weight])
        << "the main window shows the pet again";
}

TEST_F(ConditionsTest, EachChoiceWritesOnlyItsField) {
    struct Case {
        const char* list;
        int item;
        std::vector<std::pair<int, int>> bytes; // offset, value after the commit
    };
    const ParamBlock base = scrambled();
    // Group 1 holds 0x5B, so setting bit 7 gives 0xDB; group 0 holds 0xFF, so clearing bit 2 gives
    // 0xFB.
    const auto flags = [&](int k) { return int(base[std::size_t(condField(k, Cond::CondFlags))]); };
    // Offsets are plain numbers, which checks the layout independently of condField. Group k
    // starts at 15 + 12 * k, with the target word first and the flags at +2; Combo_Sick(2) is 15 +
    // 24 + 9 = 48.
    const Case cases[] = {
        {"Combo_ChinouUpDown(1)", 1, {{29, flags(1) | 0x80}}},
        {"Combo_UnchiUpDown(0)", 0, {{17, flags(0) & ~0x04}}},
        {"Combo_WeightInOut(2)", 1, {{41, flags(2) | 0x20}}},
        {"Combo_SickUpDown(1)", 1, {{29, flags(1) | 0x08}}},
        {"Combo_ShinkaPet(0)", 1, {{15, 1}, {16, 0}}},
        {"Combo_Chinou(0)", 255, {{18, 255}}},
        {"Combo_Kigen(1)", 0, {{31, 0}}},
        {"Combo_WeightMin(2)", 200, {{44, 200}}},
        {"Combo_WeightMax(2)", 3, {{45, 3}}}, // below the minimum: no rule between fields
        {"Combo_OnakaMin(0)", 9, {{22, 9}}},
        {"Combo_OnakaMax(1)", 10, {{35, 10}}},
        {"Combo_Sick(2)", 77, {{48, 77}}},
        {"Combo_Unchi(0)", 7, {{25, 7}}},
    };
    for (const Case& c : cases) {
        // The previous case committed its change, so the block is put back before the next one.
        pets().PetParam[1] = base;
        ui::Form2* dialog = openDialog();
        ASSERT_TRUE(dialog);
        list(dialog, QLatin1String(c.list))->select(c.item);
        commit(dialog);
        // Comparing the whole block also catches a choice that spills into a neighbouring byte or
        // flag bit.
        ParamBlock expected = base;
        for (const auto& [offset, value] : c.bytes)
            expected[std::size_t(offset)] = std::uint8_t(value);
        EXPECT_EQ(pets().PetParam[1], expected) << c.list;
    }
}

TEST_F(ConditionsTest, ModeListsTurnOneBitBothWays) {
    pets().PetParam[1] = scrambled();
    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    SelectList* mode = list(dialog, QStringLiteral("Combo_ChinouUpDown(1)"));
    mode->select(1); // "以上"
    EXPECT_EQ(dialog->workParam()[29], 0x5B | 0x80);
    mode->select(0); // "未満"
    EXPECT_EQ(dialog->workParam()[29], 0x5B);
    click(dialog, "Command2");
}

TEST_F(ConditionsTest, ChoicesNeverReachTheBytesTheDialogDoesNotShow) {
    const ParamBlock base = scrambled();
    pets().PetParam[1] = base;
    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // Every list twice: its last item, then its first; the mode lists end
    // with their bit clear.
    for (int k = 0; k < 3; ++k) {
        for (const char* name : ListNames) {
            SelectList* l = list(dialog, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k));
            // In a mode list the last item sets the bit and item 0 clears it again, so both writes
            // happen before the commit.
            l->select(l->count() - 1);
            l->select(0);
        }
    }
    commit(dialog);
    const ParamBlock& after = pets().PetParam[1];
    for (int i = 0; i < ParamBytes; ++i) {
        // The three groups cover bytes 15 to 50, 12 bytes each. The last byte of a group, at 26,
        // 38 and 50, belongs to no list and must keep its value.
        const bool shown = i >= 15 && i <= 50 && (i - 15) % 12 != 11;
        const bool flags = i == 17 || i == 29 || i == 41;
        if (flags) {
            // With the six mode bits cleared, only bits 0 and 1 remain: 0xFF, 0x5B and 0x03 all
            // end as 0x03.
            EXPECT_EQ(after[std::size_t(i)], base[std::size_t(i)] & 0x03) << "byte " << i;
        } else if (shown) {
            EXPECT_EQ(after[std::size_t(i)], 0) << "byte " << i;
        } else {
            EXPECT_EQ(after[std::size_t(i)], base[std::size_t(i)]) << "byte " << i;
        }
    }
}

TEST_F(ConditionsTest, TargetThreeHundredIsWrittenLowByteFirstAndShownByTheMainWindow) {
    open(makeFile(QStringLiteral("pets.MKC"), 300));
    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    SelectList* target = list(dialog, QStringLiteral("Combo_ShinkaPet(0)"));
    EXPECT_EQ(target->count(), 301);
    target->select(300);
    commit(dialog);
    // 300 is 1 * 256 + 44, so 44 goes to the lower offset and 1 to the next.
    EXPECT_EQ(pets().paramByte(1, 15), 44);
    EXPECT_EQ(pets().paramByte(1, 16), 1);
    EXPECT_EQ(find("Combo_ShinkaType(0)")->shownText(), QStringLiteral(" 300"));
}

TEST_F(ConditionsTest, TypedTextIsNeverWrittenOnlyChoicesAre) {
    open(makeFile(QStringLiteral("pets.MKC"), 3, [](PetTable& t) {
        t.setParamByte(1, condField(0, Cond::Chinou), 12);
        t.setParamByte(1, condField(0, Cond::Kigen), 5);
    }));
    const ParamBlock before = pets().PetParam[1];
    ui::Form2* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // The exact text of an entry, then Enter or leaving the field.
    const auto type = [&](const char* name, const QString& text, bool enter = true) {
        SelectList* l = list(dialog, QLatin1String(name));
        l->setFocus();
        // Typing then replaces the shown text instead of being added to it.
        l->lineEdit()->selectAll();
        QTest::keyClicks(l->lineEdit(), text);
        if (enter)
            QTest::keyClick(l->lineEdit(), Qt::Key_Return);
    };
    type("Combo_Chinou(0)", QStringLiteral(" 99"));
    type("Combo_ShinkaPet(1)", QStringLiteral(" 2"));
    type("Combo_ChinouUpDown(2)", QStringLiteral("1"));
    type("Combo_Sick(0)", QStringLiteral(" 40"), false);
    // The last entry was typed without Enter, so moving the focus away is what ends that edit.
    dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus();
    EXPECT_EQ(dialog->workParam(), before);

    // A choice by the keys that move the selection does write.
    SelectList* kigen = list(dialog, QStringLiteral("Combo_Kigen(0)"));
    kigen->setFocus();
    // Down moves from the stored 5 to 6, which is written. The 9 typed next is not, so the commit
    // leaves 6.
    QTest::keyClick(kigen, Qt::Key_Down);
    type("Combo_Kigen(0)", QStringLiteral(" 9"));
    commit(dialog);
    ParamBlock expected = before;
    expected[std::size_t(condField(0, Cond::Kigen))] = 6;
    EXPECT_EQ(pets().PetParam[1], expected);
}
