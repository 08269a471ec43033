/*
 * Drives the main window with clicks, list selections and menu triggers, then compares the
 * widgets, the pet table behind them and the files on disk. Tests that need particular pets write
 * a file with makeFile, open it and check what comes back byte by byte. Answers for the file
 * dialogs are queued before the action that asks for them, and error messages are collected in the
 * same object. Pets are numbered from 1 while list indexes start at 0, so an index and the number
 * it stands for can differ by one. Refused and cancelled actions are checked against a copy taken
 * beforehand.
 */
#include "frames/frame_layout.h"
#include "ui/toolkit/picture_cell.h"

#include "main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QUndoStack>

#include <sys/stat.h>

using namespace mokorin;
using namespace mokorin::test;

// With nothing opened the document already holds one pet, so the expected counts and texts below
// follow from a pet count of 1.
TEST_F(MainWindowTest, StartUpState) {
    EXPECT_EQ(pets().PetCount, 1);
    EXPECT_EQ(pets().CurPet, 1);
    EXPECT_EQ(find("Combo_Petnum")->count(), 1);
    EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 1"));
    for (int k = 0; k < 3; ++k) {
        // An evolution target may be 0 as well as a pet number, so one pet gives two entries, 0
        // and 1. The life-stone lists start at 1 and therefore show 1 here.
        EXPECT_EQ(find(QStringLiteral("Combo_ShinkaType(%1)").arg(k))->count(), 2);
        EXPECT_EQ(find(QStringLiteral("Combo_ShinkaType(%1)").arg(k))->shownText(),
                  QStringLiteral(" 0"));
        EXPECT_EQ(find(QStringLiteral("Combo_LSUse(%1)").arg(k))->shownText(),
                  QStringLiteral(" 1"));
        EXPECT_EQ(find(QStringLiteral("Combo_LSShinka(%1)").arg(k))->shownText(),
                  QStringLiteral(" 1"));
    }
    for (const char* name :
         {"Combo_Weight", "Combo_GetupHour", "Combo_GetupMin", "Combo_SleepHour", "Combo_SleepMin",
          "Combo_GetRitsu", "Combo_ShinkaYears", "Combo_ShinkaRitsu1", "Combo_ShinkaRitsu2",
          "Combo_ShinkaRitsu3", "Combo_Jumyo", "Combo_GetChance"}) {
        EXPECT_EQ(find(QLatin1String(name))->shownText(), QStringLiteral(" 0")) << name;
    }
    // These lists hold the full range of their field: 256 weights for one byte, and minutes 0 to
    // 59.
    EXPECT_EQ(find("Combo_Weight")->count(), 256);
    EXPECT_EQ(find("Combo_GetupMin")->count(), 60);
    EXPECT_EQ(find("Combo_Nouryoku")->shownText(), QStringLiteral("なにもしない"));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(find<QCheckBox>(QStringLiteral("Check(%1)").arg(k))->isChecked());
    EXPECT_EQ(pets().paramWord(1, Field::PetNo), 1);
    EXPECT_EQ(QApplication::focusWidget(), find("Combo_Petnum"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("もこりんキャラ作成ツール"));
    EXPECT_FALSE(window->frameCell(0)->picture().isNull());
}

TEST_F(MainWindowTest, EveryKindOfControlWritesItsBytes) {
    open(makeFile(QStringLiteral("pets.MKC"), 300));
    struct Case {
        const char* list;
        int index;
        std::vector<std::pair<int, int>> bytes; // offset, value
    };
    // Pet numbers take two bytes, low byte first: 300 is 1 * 256 + 44, stored as 44, 1. In the
    // ShinkaType lists the index is the number itself, because entry 0 exists. The LSUse and
    // LSShinka lists start at 1, so index 299 stores 300 and index 4 stores 5.
    const Case cases[] = {
        {"Combo_Weight", 30, {{4, 30}}},
        {"Combo_SleepMin", 59, {{8, 59}}},
        {"Combo_Nouryoku", 10, {{77, 10}}},
        {"Combo_ShinkaType(1)", 300, {{27, 44}, {28, 1}}},
        {"Combo_ShinkaType(2)", 0, {{39, 0}, {40, 0}}},
        {"Combo_LSUse(1)", 299, {{85, 44}, {86, 1}}},
        {"Combo_LSShinka(2)", 4, {{91, 5}, {92, 0}}},
    };
    for (const Case& c : cases) {
        find(QLatin1String(c.list))->select(c.index);
        for (const auto& [offset, value] : c.bytes) {
            // Each expected byte is checked at its offset inside pet 1's parameter block, so a
            // value written to a neighbouring field or in the wrong byte order fails here.
            EXPECT_EQ(pets().paramByte(1, offset), value) << c.list << " byte " << offset;
        }
    }
    // Bits 6 and 7 of the capture places belong to no box.
    pets().setParamByte(1, Field::GetPlace, 0xC0);
    // Box 0 stands for bit 5, so ticking it turns 0xC0 into 0xE0 and clearing it gives 0xC0 again.
    // The two top bits have to survive both changes.
    auto* west = find<QCheckBox>(QStringLiteral("Check(0)"));
    // The point lies near the left edge, on the box itself, since a check box does not react to a
    // click in the empty space after its label.
    QTest::mouseClick(west, Qt::LeftButton, {}, QPoint(4, west->height() / 2));
    EXPECT_EQ(pets().paramByte(1, Field::GetPlace), 0xE0);
    west->setChecked(false);
    EXPECT_EQ(pets().paramByte(1, Field::GetPlace), 0xC0);

    // Edits live in the table: away and back shows them again.
    click(QStringLiteral("Command5"));
    // Command5 goes to the next pet and Command4 back to the previous one, so the widgets are
    // filled afresh from the table before they are read.
    click(QStringLiteral("Command4"));
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 30"));
    EXPECT_EQ(find("Combo_LSUse(1)")->selected(), 299);

    // ShowPet mirrors the capture bits.
    pets().setParamByte(2, Field::GetPlace, 0x21);
    // 0x21 has bits 5 and 0 set. Box k shows bit 5 - k, so boxes 0 and 5 are ticked and the four
    // between them are clear.
    click(QStringLiteral("Command5"));
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(find<QCheckBox>(QStringLiteral("Check(%1)").arg(k))->isChecked(),
                  k == 0 || k == 5)
            << k;
    }
}

TEST_F(MainWindowTest, MovingBetweenPetsSetsPetNo) {
    // Pet 2 is stored with the wrong number 7, which lets the test see that showing a pet writes
    // its position into PetNo. Pet 1's first evolution target is set to 5 for the GO button at the
    // end.
    open(makeFile(QStringLiteral("pets.MKC"), 300, [](PetTable& t) {
        t.setParamWord(2, Field::PetNo, 7);
        t.setParamWord(1, condField(0, Cond::ShinkaPet), 5);
    }));
    EXPECT_EQ(pets().CurPet, 1);
    click(QStringLiteral("Command5"));
    EXPECT_EQ(pets().CurPet, 2);
    EXPECT_EQ(pets().paramByte(2, 2), 2);
    EXPECT_EQ(pets().paramByte(2, 3), 0);

    find("Combo_Petnum")->select(299);
    EXPECT_EQ(pets().CurPet, 300);
    // 300 is 0x012C, so the low byte is 44 and the high byte 1.
    EXPECT_EQ(pets().paramByte(300, 2), 44);
    EXPECT_EQ(pets().paramByte(300, 3), 1);
    // The file gives each pet its own number as weight, cut to one byte: 300 % 256 is 44.
    EXPECT_EQ(find("Combo_Weight")->selected(), 300 % 256);

    // At the ends, and GO beside " 0", nothing happens.
    click(QStringLiteral("Command5"));
    EXPECT_EQ(pets().CurPet, 300);
    click(QStringLiteral("Command_ShinkaType(1)"));
    EXPECT_EQ(pets().CurPet, 300);
    // Pet 1 is the lower end, so going back from it must leave it current, just as going forward
    // from pet 300 did.
    find("Combo_Petnum")->select(0);
    click(QStringLiteral("Command4"));
    EXPECT_EQ(pets().CurPet, 1);
    // GO beside " 5" makes pet 5 current.
    click(QStringLiteral("Command_ShinkaType(0)"));
    EXPECT_EQ(pets().CurPet, 5);
    EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 5"));
}

TEST_F(MainWindowTest, OpenAndSaveAreByteExact) {
    // Each pet gets data that the window never touches here, so a save that rebuilt the file from
    // the widgets alone would show up in the comparison.
    const QString a = makeFile(QStringLiteral("a.MKC"), 3, [](PetTable& t) {
        t.setParamByte(2, 60, 0xAB); // a byte nothing edits
        t.PetImage[3].fill(0x11);
    });
    open(a);
    EXPECT_EQ(dialogs.openFilters.back(), 1);
    EXPECT_EQ(pets().PetCount, 3);
    EXPECT_EQ(find("Combo_Petnum")->count(), 3);
    // Three pets plus the entry 0 make four; the list has to be refilled when the pet count
    // changes.
    EXPECT_EQ(find("Combo_ShinkaType(0)")->count(), 4);
    EXPECT_EQ(doc->dataPath(), a.toStdString());

    // Save As writes to a second path. The comparison of both files covers the unedited byte and
    // the image as well.
    const QString b = dir.filePath(QStringLiteral("b.MKC"));
    dialogs.saveAnswers.push_back(b);
    window->mnusave->trigger();
    EXPECT_EQ(dialogs.saveInitialPaths.back(), a);
    EXPECT_EQ(readFile(b), readFile(a));
    EXPECT_EQ(doc->dataPath(), a.toStdString()) << "Save As leaves the opened file as the target";

    // This edit shows which file the overwriting save goes to: a must change and b must keep the
    // old weight.
    find("Combo_Weight")->select(99);
    window->mnuOsave->trigger();
    // The file has five bytes before the first pet's block, and the weight is at offset 4 in that
    // block, so pet 1's weight is byte 9 of the file. The cast is needed because QByteArray holds
    // plain char.
    EXPECT_EQ(static_cast<std::uint8_t>(readFile(a)[5 + 4]), 99);
    EXPECT_NE(readFile(a), readFile(b));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindowTest, OverwriteSaveWithNoFileAsksForOne) {
    const QString path = dir.filePath(QStringLiteral("new.MKC"));
    // A null QString stands for a cancelled dialog.
    dialogs.saveAnswers.push_back(QString()); // first: cancelled, nothing written
    window->mnuOsave->trigger();
    EXPECT_FALSE(QFile::exists(path));
    dialogs.saveAnswers.push_back(path);
    window->mnuOsave->trigger();
    // The overwriting save asked both times, since the cancelled first attempt left the document
    // without a path. The save that succeeded does not set one either, as with Save As.
    EXPECT_EQ(dialogs.saveInitialPaths.size(), 2u);
    EXPECT_EQ(readFile(path).size(), 111);
    EXPECT_TRUE(doc->dataPath().empty());
}

TEST_F(MainWindowTest, CancelledOrDamagedOpenChangesNothing) {
    const QString good = makeFile(QStringLiteral("good.MKC"), 4);
    open(good);
    // The document is put into a state that differs from a freshly opened one, on pet 2 with an
    // edited weight, so that a reset by a failed open would be noticed.
    click(QStringLiteral("Command5"));
    find("Combo_Weight")->select(77);
    // A copy of the whole table, since pets() refers to the live one that the failing opens might
    // alter.
    const auto before = std::make_unique<PetTable>(pets());

    QByteArray damaged = readFile(good);
    // Cutting three bytes off the end leaves a correct start with too little data, so the damage
    // is found only after reading has begun.
    damaged.chop(3);
    const QString bad = dir.filePath(QStringLiteral("bad.MKC"));
    writeFile(bad, damaged);

    // The weight edit is unsaved, so the question about saving is answered with Discard to let the
    // open go on to its file dialog.
    dialogs.saveChoices = {ui::SaveChoice::Discard};
    dialogs.openAnswers.push_back(QString());
    window->mnuOpen->trigger();
    open(bad);
    // One message for two attempts: the damaged file reports an error, the cancelled dialog none.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("bad.MKC")));
    EXPECT_EQ(pets().CurPet, 2);
    EXPECT_EQ(pets().PetCount, 4);
    EXPECT_TRUE(pets().PetParam == before->PetParam && pets().PetImage == before->PetImage);
    EXPECT_EQ(doc->dataPath(), good.toStdString());
    EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 2"));
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 77"));
}

TEST_F(MainWindowTest, ValuesTheListsCannotShowSurvive) {
    // Each value lies outside its list: hour 30 is past 23, ability 12 is past the last index 10,
    // life-stone pet 0 is below the first entry 1, and 9 and 400 exceed the two pets in the file.
    const QString path = makeFile(QStringLiteral("odd.MKC"), 2, [](PetTable& t) {
        t.setParamByte(1, Field::GetupHour, 30);
        t.setParamByte(1, Field::Nouryoku, 12);
        t.setParamWord(1, lsUseField(0), 0);
        t.setParamWord(1, lsShinkaField(1), 9);
        t.setParamWord(1, condField(2, Cond::ShinkaPet), 400);
    });
    const QByteArray original = readFile(path);
    open(path);
    // A selection of -1 means that the list shows nothing. Choosing the nearest entry instead
    // would put a wrong value on screen and risk writing it back.
    EXPECT_EQ(find("Combo_GetupHour")->selected(), -1);
    EXPECT_EQ(find("Combo_Nouryoku")->selected(), -1);
    EXPECT_EQ(find("Combo_LSUse(0)")->selected(), -1);
    EXPECT_EQ(find("Combo_LSShinka(1)")->selected(), -1);
    EXPECT_EQ(find("Combo_ShinkaType(2)")->selected(), -1);
    click(QStringLiteral("Command_LSShinka(1)")); // GO with nothing shown
    EXPECT_EQ(pets().CurPet, 1);
    click(QStringLiteral("Command5"));
    click(QStringLiteral("Command4"));
    window->mnuOsave->trigger();
    // Moving away and back and then saving must reproduce the file exactly, which proves that the
    // empty lists wrote nothing into the table.
    EXPECT_EQ(readFile(path), original);
}

// Showing a pet sets every list from the table and runs none of their
// handlers: a walk through 500 pets, each with its own values (some no list
// can show), leaves the document as it was.
TEST_F(MainWindowTest, ShowingAPetRunsNoDocumentOperation) {
    // The cast keeps the low eight bits, so values wrap: for pet 2 the byte at offset 4 is 14 + 52
    // = 66, and at offset 77 it is 1015 % 256 = 247.
    const auto byteOf = [](int pet, int at) {
        return static_cast<std::uint8_t>(pet * 7 + at * 13);
    };
    open(makeFile(QStringLiteral("walk.MKC"), MaxPet, [&](PetTable& t) {
        for (int p = 1; p <= MaxPet; ++p) {
            // Starts after the two bytes of PetNo. A wrong number there would be corrected when
            // the pet is shown, and the walk would then change the document.
            for (int at = Field::PetNo + 2; at < ParamBytes; ++at) {
                t.setParamByte(p, at, byteOf(p, at));
            }
        }
    }));
    ASSERT_EQ(doc->petCount(), MaxPet);
    const int historyIndex = doc->history().index();
    int params = 0;
    int frames = 0;
    int modified = 0;
    const QMetaObject::Connection counting =
        QObject::connect(doc.get(), &PetDocument::changed, [&](const DocumentChange& c) {
            params += c.has(DocumentChange::Params) ? 1 : 0;
            frames += c.has(DocumentChange::Frames) ? 1 : 0;
            modified += c.has(DocumentChange::Modified) ? 1 : 0;
        });
    std::vector<std::unique_ptr<QSignalSpy>> handlers;
    for (SelectList* list : window->findChildren<SelectList*>()) {
        // The pet number list is left out because it follows the current pet and so changes at
        // each step of the walk.
        if (list->objectName() != QStringLiteral("Combo_Petnum")) {
            handlers.push_back(std::make_unique<QSignalSpy>(list, &SelectList::selectionChanged));
        }
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        handlers.push_back(std::make_unique<QSignalSpy>(box, &QCheckBox::toggled));
    }
    // Guards against spies silently missing widgets: 12 numeric lists and the ability list, three
    // groups of three pet-number lists, and six boxes.
    ASSERT_EQ(handlers.size(), 13u + 9u + 6u); // parameter lists, pet-number lists, islands

    struct Shown {
        const char* list;
        int field;
    };
    const Shown shown[] = {{"Combo_Weight", Field::Weight},
                           {"Combo_GetupMin", Field::GetupMin},
                           {"Combo_Nouryoku", Field::Nouryoku}};
    for (int pet = 2; pet <= MaxPet; ++pet) {
        click(QStringLiteral("Command5"));
        ASSERT_EQ(doc->currentPet(), pet);
        for (const Shown& s : shown) {
            SelectList* list = find(QString::fromLatin1(s.list));
            const int value = byteOf(pet, s.field);
            // A value past the end of its list has to show as nothing. Pet 2's weight 66 fits the
            // 256 entries, while its ability byte 247 has no entry and gives -1.
            EXPECT_EQ(list->selected(), value < list->count() ? value : -1)
                << s.list << " on pet " << pet;
        }
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(find<QCheckBox>(QStringLiteral("Check(%1)").arg(5 - b))->isChecked(),
                      ((byteOf(pet, Field::GetPlace) >> b) & 1) != 0)
                << "island " << b << " on pet " << pet;
        }
    }
    EXPECT_EQ(doc->history().index(), historyIndex);
    // The lambda holds references to local counters, and the document belongs to the fixture, so
    // the connection is cut before the counters go away.
    QObject::disconnect(counting);
    EXPECT_EQ(params, 0);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(modified, 0);
    for (const auto& spy : handlers) {
        EXPECT_EQ(spy->count(), 0) << "a handler ran while a pet was shown";
    }
}

TEST_F(MainWindowTest, FrameImportChangesOnlyItsSlot) {
    // Different fill bytes for the two pets make a write to the wrong slot or the wrong pet
    // visible.
    open(makeFile(QStringLiteral("pets.MKC"), 2, [](PetTable& t) {
        t.PetImage[1].fill(0x3C);
        t.PetImage[2].fill(0x5A);
    }));
    // The length is given because the literal contains zero bytes; without it the array would end
    // after the first byte.
    QByteArray raw("\x10\x00\x10\x00", 4);
    for (int i = 0; i < 32; ++i)
        raw.append(char(i));
    const QString pic = dir.filePath(QStringLiteral("f.mmp"));
    writeFile(pic, raw);
    const auto before = std::make_unique<PetTable>(pets());

    dialogs.openAnswers.push_back(pic);
    auto* cell = find<ui::PictureCell>(QStringLiteral("Image_Pet(4)"));
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(dialogs.openFilters.back(), 2);
    for (int i = 0; i < ImageBytes; ++i) {
        // Slot 4 must hold the file's bytes from its very first one on, the four leading bytes
        // included, and the bytes before and after the slot must stay as they were.
        const bool inSlot = i >= frameOffset(4) && i < frameOffset(5);
        ASSERT_EQ(pets().imageByte(1, i),
                  inSlot ? std::uint8_t(raw[i - frameOffset(4)]) : before->imageByte(1, i))
            << i;
    }
    EXPECT_TRUE(pets().PetImage[2] == before->PetImage[2]);
    EXPECT_EQ(doc->selPath(), pic.toStdString());

    // Unreadable pictures and a cancel change nothing, silently.
    const QString junk = dir.filePath(QStringLiteral("junk.bmp"));
    writeFile(junk, "not a picture");
    const QImage shown = cell->picture();
    const auto after = std::make_unique<PetTable>(pets());
    dialogs.openAnswers.push_back(junk);
    QTest::mouseClick(cell, Qt::LeftButton);
    // The unreadable picture clears the remembered path, although the image data and the shown
    // cell keep their earlier state.
    EXPECT_TRUE(doc->selPath().empty());
    dialogs.openAnswers.push_back(QString());
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_TRUE(pets().PetImage == after->PetImage);
    EXPECT_EQ(cell->picture(), shown);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(MainWindowTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const QString path = makeFile(QStringLiteral("keep.MKC"), 2);
    const QByteArray original = readFile(path);
    open(path);
    const QString kept = QStringLiteral("元のファイルは変更されていません");
    struct Case {
        const char* what;
        QString target;
        bool fileWasThere;
    };
    // The last member tells whether the message may promise that the old file is unchanged. That
    // sentence makes sense only where a file stood before, so the missing folder and the folder
    // itself expect it to be absent.
    const Case cases[] = {
        // No one, root included, may create a file beside it.
        {"a file that cannot be replaced", QStringLiteral("/proc/version"), true},
        {"a new file in no folder", dir.filePath(QStringLiteral("none/new.MKC")), false},
        {"a folder", dir.path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.errors.clear();
        dialogs.saveAnswers.push_back(c.target);
        window->mnusave->trigger();
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("に保存できませんでした。")));
        EXPECT_EQ(dialogs.errors[0].contains(kept), c.fileWasThere)
            << dialogs.errors[0].toStdString();
    }
    EXPECT_EQ(readFile(path), original);
}

TEST_F(MainWindowTest, ADisabledWindowIgnoresItsCloseBox) {
    window->setEnabled(false);
    // close() returns false when the window refuses the close event, and the window then stays
    // visible.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    window->setEnabled(true);
}

TEST_F(MainWindowTest, OnlyRegularFilesAreOpened) {
    const QString good = makeFile(QStringLiteral("good.MKC"), 4);
    open(good);
    const QString fifo = dir.filePath(QStringLiteral("fifo.MKC"));
    // Mode 0644 lets the owner read the FIFO, so the refusal comes from the kind of file and not
    // from missing permission.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // Nobody writes to the FIFO: a reader waiting for data would never return.
    open(fifo);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("fifo.MKC")));
    EXPECT_EQ(pets().PetCount, 4);
    EXPECT_EQ(doc->dataPath(), good.toStdString());

    // A picture chosen the same way is ignored, as any unreadable picture is.
    const ImageBlock before = pets().PetImage[1];
    dialogs.openAnswers.push_back(fifo);
    QTest::mouseClick(find<ui::PictureCell>(QStringLiteral("Image_Pet(0)")), Qt::LeftButton);
    EXPECT_EQ(pets().PetImage[1], before);
    // Still the one message from the attempt to open the FIFO as a character file; the picture
    // path adds none.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(MainWindowTest, AFileNamedAtStartUpOpensAsTheOpenMenuWould) {
    // What the program does with a file named on its command line.
    const QString good = makeFile(QStringLiteral("pets.MKC"), 5);
    EXPECT_TRUE(window->openCharaFile(good));
    EXPECT_EQ(pets().PetCount, 5);
    EXPECT_EQ(pets().CurPet, 1);
    EXPECT_EQ(find("Combo_Petnum")->shownText(), QStringLiteral(" 1"));
    EXPECT_EQ(find("Combo_Weight")->shownText(), QStringLiteral(" 1"));
    EXPECT_EQ(doc->dataPath(), good.toStdString());
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // A damaged one: the usual message, and the window as it started.
    auto fresh = std::make_unique<PetDocument>();
    // A second window on its own document, sharing the dialogs. The document is declared first and
    // so outlives the window that refers to it.
    ui::Form1 started(*fresh, dialogs);
    const QString bad = dir.filePath(QStringLiteral("bad.MKC"));
    // Five bytes are just the part that comes before the first pet, so the pet data is missing.
    // The length is explicit because the literal contains a zero byte.
    writeFile(bad, QByteArray("MKC\x02\x00", 5));
    EXPECT_FALSE(started.openCharaFile(bad));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("ファイル「bad.MKC」を開けませんでした。\n"
                                                    "キャラファイルではないか、壊れています。")));
    EXPECT_EQ(fresh->petCount(), 1);
    EXPECT_EQ(fresh->currentPet(), 1);
    EXPECT_TRUE(fresh->dataPath().empty());
}
