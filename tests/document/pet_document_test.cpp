// The document: which signal each operation sends, a view that follows the
// signals alone, and undo and redo giving back exact bytes.

#include "document/pet_document.h"

#include "data/chara_file.h"
#include "data/pet_graph.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>

using namespace mokorin;

namespace {

const QString Edit = QStringLiteral("edit");

// Every notice the document sends about the table, in order, as text
// ("params 3"; "current 3 + params 3" for one notice of both).
struct SignalLog {
    // The connection has no context object and its lambda holds this, so a log must stay where it
    // was built and outlive the operations it listens to. The tests attach it after their setup,
    // which keeps the setup's own notices out of the log.
    explicit SignalLog(PetDocument& doc) {
        QObject::connect(&doc, &PetDocument::changed, [this](const DocumentChange& c) {
            using C = DocumentChange;
            const std::string pet = std::to_string(c.pet);
            std::vector<std::string> parts;
            // The words come out in the fixed order of these checks: current, params, frame,
            // count, table. An expected string for a combined notice has to follow it, so a move
            // that also numbers pet 3 reads "current 3 + params 3" and not the other way round.
            if (c.has(C::CurrentPet)) {
                parts.push_back("current " + pet);
            }
            if (c.has(C::Params)) {
                parts.push_back("params " + pet);
            }
            // A notice may name several frames of one pet. Slots 0 and 1 of pet 2 in a single
            // notice would become one line, "frame 2/0 + frame 2/1", while two notices would give
            // two lines.
            c.forEachSlot(
                [&](int slot) { parts.push_back("frame " + pet + "/" + std::to_string(slot)); });
            if (c.has(C::Count)) {
                parts.push_back("count");
            }
            if (c.has(C::Table)) {
                parts.push_back("table");
            }
            // A notice with none of the flags above, for instance one that carries just Modified,
            // leaves no line. Without this test parts.front() would read an empty vector.
            if (!parts.empty()) {
                std::string line = parts.front();
                for (std::size_t i = 1; i < parts.size(); ++i) {
                    line += " + " + parts[i];
                }
                log.push_back(line);
            }
        });
    }
    // Hands over the lines and empties the log in one go, so a second call reports what was sent
    // since the first. Calling it and ignoring the result is how a test drops notices it does not
    // care about.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

// A view built on the signals only: it copies what each signal says changed.
struct MirrorView {
    // The view begins as a full copy and from then on reads the document's table just while a
    // notice is being delivered. Two things must hold for that: pets() keeps referring to the same
    // table even when its contents are replaced, and the document changes the table before it
    // sends the notice.
    explicit MirrorView(PetDocument& doc) : table(std::make_unique<PetTable>(doc.pets())) {
        const PetTable& t = doc.pets();
        QObject::connect(&doc, &PetDocument::changed, [this, &t](const DocumentChange& c) {
            using C = DocumentChange;
            const auto pet = std::size_t(c.pet);
            if (c.has(C::Table)) {
                *table = t;
            }
            if (c.has(C::Count)) {
                table->PetCount = t.PetCount;
            }
            if (c.has(C::CurrentPet)) {
                table->CurPet = std::int16_t(c.pet);
            }
            if (c.has(C::Params)) { // only the bytes it names
                // first and last are both inclusive, hence the + 1. A word written at offset n
                // arrives as first = n, last = n + 1 and copies two bytes. A range that is too
                // narrow leaves a stale byte here, which matches() then finds.
                std::copy(t.PetParam[pet].begin() + c.first, t.PetParam[pet].begin() + c.last + 1,
                          table->PetParam[pet].begin() + c.first);
            }
            c.forEachSlot([&](int slot) {
                // The frames of a pet lie one after another in its image, so slot 3 starts at
                // FrameBytes * 3. Just that stretch is copied; a change to a slot that was not
                // named stays missing from the view.
                const auto from = t.PetImage[pet].begin() + FrameBytes * slot;
                std::copy(from, from + FrameBytes,
                          table->PetImage[pet].begin() + FrameBytes * slot);
            });
        });
    }
    // Compares the parts a notice can speak of: parameters, images, count and current pet. It
    // looks at the full arrays, so a difference in a pet above the count also fails.
    bool matches(const PetTable& t) const {
        return table->PetParam == t.PetParam && table->PetImage == t.PetImage &&
               table->PetCount == t.PetCount && table->CurPet == t.CurPet;
    }
    std::unique_ptr<PetTable> table;
};

FrameData filledFrame(std::uint8_t v) {
    FrameData f;
    f.fill(v);
    return f;
}

// A table of `count` pets whose PetNo are their own numbers.
std::unique_ptr<PetTable> numberedTable(int count) {
    // Showing a pet writes its own number into PetNo without an undo step. Numbering the pets up
    // to MaxPet beforehand, not just the first `count`, means such a write changes no byte, so
    // tables taken before and after a move can be compared exactly.
    auto t = makeStartupTable();
    t->PetCount = std::int16_t(count);
    for (int p = 1; p <= MaxPet; ++p) {
        t->setParamWord(p, Field::PetNo, std::uint16_t(p));
    }
    return t;
}

} // namespace

// Each case runs on a fresh document with three pets, and both the text of the notices and the
// number of undo steps must match. Moving, numbering and replacing the table send notices but add
// no step.
TEST(PetDocument, EachOperationSendsExactlyItsSignal) {
    struct Case {
        const char* name;
        std::function<void(PetDocument&)> op;
        // The lines SignalLog should hold, in the order sent. An empty list means the operation
        // must stay silent.
        std::vector<std::string> sent;
        int steps;
    };
    // The braces zero the block, so setting it replaces the pet's parameters with zeros apart from
    // these two bytes.
    ParamBlock block{};
    block[Field::Weight] = 9;
    block[Field::Jumyo] = 4;
    // Writing a value that is already there never makes a step, but the notices differ: the same
    // byte or frame is silent, while the same block or count is still announced. A view that has
    // to redraw its own rejected input can depend on the latter, so the difference must be kept.
    const Case cases[] = {
        {"byte",
         [](PetDocument& d) { d.setParamByte(2, Field::Weight, 7, Edit); },
         {"params 2"},
         1},
        {"same byte", [](PetDocument& d) { d.setParamByte(2, Field::Weight, 0, Edit); }, {}, 0},
        {"word",
         [](PetDocument& d) { d.setParamWord(3, lsUseField(1), 300, Edit); },
         {"params 3"},
         1},
        {"block", [&](PetDocument& d) { d.setParamBlock(2, block, Edit); }, {"params 2"}, 1},
        {"same block",
         [](PetDocument& d) { d.setParamBlock(2, d.pets().PetParam[2], Edit); },
         {"params 2"},
         0},
        {"frame",
         [](PetDocument& d) { d.setFrame(2, 8, filledFrame(0x5A), Edit); },
         {"frame 2/8"},
         1},
        {"same frame", [](PetDocument& d) { d.setFrame(2, 0, filledFrame(0), Edit); }, {}, 0},
        {"count", [](PetDocument& d) { d.setPetCount(7, Edit); }, {"count"}, 1},
        {"same count", [](PetDocument& d) { d.setPetCount(3, Edit); }, {"count"}, 0},
        {"current pet", [](PetDocument& d) { d.setCurrentPet(3); }, {"current 3 + params 3"}, 0},
        {"current pet, numbered",
         [](PetDocument& d) {
             // The number is put right first, so the move that follows has no parameter to change
             // and reports "current 3" alone. In the case before, the same move finds PetNo unset
             // and reports both in one notice.
             d.writePetNo(3);
             d.setCurrentPet(3);
         },
         {"params 3", "current 3"},
         0},
        {"same current pet", [](PetDocument& d) { d.setCurrentPet(1); }, {}, 0},
        {"PetNo", [](PetDocument& d) { d.writePetNo(2); }, {"params 2"}, 0},
        {"replace", [](PetDocument& d) { d.replaceTable(d.pets(), "x.MKC"); }, {"table"}, 0},
    };
    for (const Case& c : cases) {
        PetDocument doc;
        auto start = std::make_unique<PetTable>(doc.pets());
        // Three pets make the operations on pets 2 and 3 valid and turn setPetCount(3) into the
        // unchanged case. replaceTable leaves the history empty, so the step count below belongs
        // to the operation alone.
        start->PetCount = 3;
        doc.replaceTable(*start, {});
        SignalLog log(doc);
        c.op(doc);
        EXPECT_EQ(log.take(), c.sent) << c.name;
        EXPECT_EQ(doc.history().count(), c.steps) << c.name;
    }
}

// Encoding writes the record length of each saved pet back into the table, which is why a save
// sends parameter notices for pets 1 and 2. Those writes are not undo steps: the two made by the
// edits remain.
TEST(PetDocument, SavingStoresRecordLengthsAndSaysSo) {
    PetDocument doc;
    doc.setPetCount(2, Edit);
    doc.setFrame(2, 0, filledFrame(0xFF), Edit);
    SignalLog log(doc);
    const std::vector<std::uint8_t> bytes = doc.encodeForSave();
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(log.take(), (std::vector<std::string>{"params 1", "params 2"}));
    EXPECT_EQ(doc.history().count(), 2) << "saving keeps the history";
    // The lengths are already stored by now, so encoding again yields the same bytes and nothing
    // is left to announce.
    EXPECT_TRUE(doc.encodeForSave() == bytes);
    EXPECT_TRUE(log.take().empty()) << "unchanged lengths say nothing";
}

// One document goes through all the actions in turn, and each starts from what the last one left,
// so their order matters. The undo after setCurrentPet(1), for example, takes back an edit of pet
// 4 and has to announce the change of pet along with the bytes.
TEST(PetDocument, AViewOnTheSignalsStaysEqualToTheTable) {
    PetDocument doc;
    MirrorView view(doc);
    const std::function<void()> session[] = {
        [&] { doc.setPetCount(5, Edit); },
        [&] { doc.setCurrentPet(4); },
        [&] { doc.writePetNo(4); },
        [&] { doc.setParamByte(4, Field::Weight, 30, Edit); },
        [&] { doc.setParamWord(4, condField(2, Cond::ShinkaPet), 5, Edit); },
        [&] { doc.setFrame(4, 3, filledFrame(0x81), Edit); },
        [&] { doc.history().undo(); },
        [&] { doc.setCurrentPet(1); },
        [&] { doc.history().undo(); },
        [&] { doc.history().redo(); },
        [&] { doc.setPetCount(2, Edit); },
        [&] { doc.history().undo(); },
        [&] { (void)doc.encodeForSave(); },
        [&] {
            // Changes far more than any narrower flag could name: the count, the numbers and the
            // images of pet 9. The view can follow it just through the Table notice, which makes
            // it copy everything, the current pet included.
            auto t = numberedTable(9);
            t->PetImage[9].fill(0x33);
            doc.replaceTable(*t, "pets.MKC");
        },
        [&] { doc.setParamBlock(9, doc.pets().PetParam[3], Edit); },
        [&] { doc.history().undo(); },
    };
    int step = 0;
    for (const auto& action : session) {
        action();
        // Checked after each action rather than at the end, since a later whole-table notice would
        // repair an earlier miss. The step printed is the index into session, counted from 0.
        EXPECT_TRUE(view.matches(doc.pets())) << "after action " << step;
        ++step;
    }
}

// Undo and redo must restore the table and also bring the edited pet into view. The current pet is
// therefore moved away before both, and is checked apart from the bytes because it need not return
// to where it was.
TEST(PetDocument, UndoAndRedoGiveBackExactBytesAndShowThePet) {
    struct Case {
        const char* name;
        std::function<void(PetDocument&)> edit;
        int shownPet; // 0: the current pet stays
    };
    ParamBlock scrambled;
    for (int i = 0; i < ParamBytes; ++i) {
        // Keeps the low eight bits of i * 37 + 11: byte 0 is 11, byte 1 is 48 and byte 7 is 270 -
        // 256 = 14. Neighbouring bytes always differ, so one that is lost or shifted shows up.
        scrambled[std::size_t(i)] = std::uint8_t(i * 37 + 11);
    }
    // A pet shown is given its own number: the block keeps pet 7's.
    scrambled[Field::PetNo] = 7;
    // Words are stored low byte first, so 7 followed by 0 reads as pet number 7.
    scrambled[Field::PetNo + 1] = 0;
    const Case cases[] = {
        {"list choice", [](PetDocument& d) { d.setParamByte(5, Field::Jumyo, 42, Edit); }, 5},
        {"word", [](PetDocument& d) { d.setParamWord(6, lsShinkaField(2), 3, Edit); }, 6},
        {"whole block", [&](PetDocument& d) { d.setParamBlock(7, scrambled, Edit); }, 7},
        {"frame", [](PetDocument& d) { d.setFrame(8, 4, filledFrame(0xC3), Edit); }, 8},
        {"count", [](PetDocument& d) { d.setPetCount(4, Edit); }, 0},
        {"several pets",
         [](PetDocument& d) {
             // Works on a copy, as pets() is the document's own table, and then hands over all
             // changed pets in one call. The edit touches pets 3 and 9 yet must be a single step
             // that shows pet 9.
             auto t = std::make_unique<PetTable>(d.pets());
             t->setParamByte(3, Field::Weight, 33);
             t->PetImage[9].fill(0x99);
             // A number that is not pet 3's own. It survives the redo because pet 9 is the one
             // shown; showing pet 3 would write 3 back over it and the bytes would no longer equal
             // `after`.
             t->setParamWord(3, Field::PetNo, 9);
             d.replacePets(*t, 9, Edit);
         },
         9},
    };
    for (const Case& c : cases) {
        PetDocument doc;
        doc.replaceTable(*numberedTable(10), {});
        // Done before the snapshot, so that whatever showing a pet writes is already part of
        // `before`.
        doc.setCurrentPet(2);
        const auto before = std::make_unique<PetTable>(doc.pets());
        c.edit(doc);
        const auto after = std::make_unique<PetTable>(doc.pets());
        ASSERT_EQ(doc.history().count(), 1) << c.name;
        EXPECT_EQ(doc.history().undoText(), Edit) << c.name;

        // Pet 1 is not edited by any case. If the undo ends on pet 5, it moved there itself; for
        // the count case, whose shownPet is 0, it must still be pet 1.
        doc.setCurrentPet(1);
        doc.history().undo();
        EXPECT_TRUE(doc.pets().PetParam == before->PetParam) << c.name;
        EXPECT_TRUE(doc.pets().PetImage == before->PetImage) << c.name;
        EXPECT_EQ(doc.petCount(), before->PetCount) << c.name;
        EXPECT_EQ(doc.currentPet(), c.shownPet ? c.shownPet : 1) << c.name;

        // The undo has left the edited pet in view, so without moving away again the redo could do
        // nothing about it and still pass.
        doc.setCurrentPet(1);
        doc.history().redo();
        EXPECT_TRUE(doc.pets().PetParam == after->PetParam) << c.name;
        EXPECT_TRUE(doc.pets().PetImage == after->PetImage) << c.name;
        EXPECT_EQ(doc.petCount(), after->PetCount) << c.name;
        EXPECT_EQ(doc.currentPet(), c.shownPet ? c.shownPet : 1) << c.name;
    }
}

// A successful open swaps in the table, path and an empty history with one notice. A failed one
// must leave all of these as they were and send nothing.
TEST(PetDocument, OpeningReplacesAllOrNothingAndClearsTheHistory) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.MKC"));
    const QString bad = dir.filePath(QStringLiteral("bad.MKC"));
    {
        // A separate document writes the file, so the one under test starts without any knowledge
        // of its contents.
        PetDocument other;
        other.replaceTable(*numberedTable(3), {});
        other.setParamByte(3, Field::Weight, 33, Edit);
        ASSERT_TRUE(other.save(good).ok());
    }
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the text contains a zero byte; as a plain C string it would end
    // before it and be one byte shorter.
    f.write(QByteArray("MKC\x02\x00", 5));
    f.close();

    PetDocument doc;
    // Gives the history one step, so that the count of 0 after opening shows it was cleared.
    doc.setParamByte(1, Field::Weight, 5, Edit);
    SignalLog log(doc);
    ASSERT_TRUE(doc.open(good).ok());
    EXPECT_EQ(log.take(), std::vector<std::string>{"table"});
    EXPECT_EQ(doc.history().count(), 0);
    EXPECT_EQ(doc.dataPath(), good.toStdString());
    EXPECT_EQ(doc.petCount(), 3);
    EXPECT_EQ(doc.pets().paramByte(3, Field::Weight), 33);

    // Again one step, this time so that a failed open which cleared the history would be noticed.
    // Its notice is dropped by the take() that follows.
    doc.setParamByte(1, Field::Weight, 6, Edit);
    log.take();
    const auto before = std::make_unique<PetTable>(doc.pets());
    // Three ways to fail: a file that stops after five bytes, a name with no file behind it, and a
    // directory. They run on the same document, so each also shows that the one before left it
    // usable.
    for (const QString& path : {bad, dir.filePath(QStringLiteral("missing.MKC")), dir.path()}) {
        EXPECT_FALSE(doc.open(path).ok()) << path.toStdString();
        EXPECT_TRUE(log.take().empty()) << path.toStdString();
        EXPECT_TRUE(doc.pets().PetParam == before->PetParam) << path.toStdString();
        EXPECT_EQ(doc.petCount(), 3) << path.toStdString();
        EXPECT_EQ(doc.dataPath(), good.toStdString()) << path.toStdString();
        EXPECT_EQ(doc.history().count(), 1) << path.toStdString();
    }
}

TEST(PetDocument, AThousandRandomEditsUndoneGiveBackTheFile) {
    PetDocument doc;
    doc.replaceTable(*numberedTable(40), "pets.MKC");
    // Taken before the first edit. Encoding stores the record lengths but adds no step, so undoing
    // everything leads back to this state.
    const std::vector<std::uint8_t> original = doc.encodeForSave();
    // The fixed seed repeats the same run with a given standard library. The sequence may differ
    // between libraries, because the distribution's algorithm is not laid down by the standard.
    std::mt19937 rng(20261213);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int i = 0; i < 1000; ++i) {
        // Drawn from the count as it is now, which case 4 keeps between 20 and 40, so an edit
        // never addresses a pet beyond it.
        const int pet = pick(1, doc.petCount());
        switch (pick(0, 5)) {
        case 0: // a move, as the editor makes it
            // Neither call makes an undo step, so nothing would take these writes back. That is
            // harmless here because numberedTable already gave each pet its own number.
            doc.setCurrentPet(pet);
            doc.writePetNo(pet);
            break;
        case 1:
            doc.setParamByte(pet, pick(Field::Weight, ParamBytes - 1), std::uint8_t(pick(0, 255)),
                             Edit);
            break;
        case 2:
            doc.setParamWord(pet, lsUseField(pick(0, 2)), std::uint16_t(pick(1, 40)), Edit);
            break;
        case 3: doc.setFrame(pet, pick(0, 8), filledFrame(std::uint8_t(pick(0, 255))), Edit); break;
        case 4: doc.setPetCount(pick(20, 40), Edit); break;
        default: {
            ParamBlock block = doc.pets().PetParam[std::size_t(pet)];
            // Flipping all bits always changes the byte, 0x0F becoming 0xF0, so this case is a
            // real edit each time. The offset starts at Weight, leaving the bytes before it alone.
            block[std::size_t(pick(Field::Weight, ParamBytes - 1))] ^= 0xFF;
            doc.setParamBlock(pet, block, Edit);
        }
        }
    }
    // Runs until nothing is left rather than a thousand times: moves make no step, and a random
    // value can equal the one already stored.
    while (doc.history().canUndo()) {
        doc.history().undo();
    }
    EXPECT_TRUE(doc.encodeForSave() == original);
}

// The flag follows the position in the history relative to the last save, not the mere fact that
// something was done. Two edits with a save between them put the saved state at position 1; 0 and
// 2 are both modified.
TEST(PetDocument, ModifiedExactlyWhileAwayFromTheSavedState) {
    QTemporaryDir dir;
    PetDocument doc;
    QList<bool> seen;
    QObject::connect(&doc, &PetDocument::changed, [&seen](const DocumentChange& c) {
        if (c.has(DocumentChange::Modified)) {
            // Collects the value each time it is announced, so a repeated or missing announcement
            // shows up at the end as well as a wrong one.
            seen << c.modified;
        }
    });
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.hasTitle());

    doc.setCurrentPet(1);
    doc.writePetNo(1);
    EXPECT_FALSE(doc.isModified()) << "moving is not an edit";

    doc.setParamByte(1, Field::Weight, 5, Edit);
    EXPECT_TRUE(doc.isModified());
    ASSERT_TRUE(doc.save(dir.filePath(QStringLiteral("a.MKC"))).ok());
    EXPECT_FALSE(doc.isModified());

    doc.setParamByte(1, Field::Weight, 6, Edit);
    EXPECT_TRUE(doc.isModified());
    doc.history().undo();
    EXPECT_FALSE(doc.isModified()) << "undone back to what was saved";
    doc.history().undo();
    EXPECT_TRUE(doc.isModified()) << "undone past what was saved";
    doc.history().redo();
    EXPECT_FALSE(doc.isModified());
    doc.history().redo();
    EXPECT_TRUE(doc.isModified());
    // In order: first edit, save, second edit, undo, undo past the save, redo, redo. The move at
    // the start adds no entry.
    const QList<bool> expected = {true, false, true, false, true, false, true};
    EXPECT_EQ(seen, expected);

    // A save that does not put the file in place leaves the changes unsaved.
    const QString failing[] = {dir.path(), dir.filePath(QStringLiteral("missing/b.MKC")),
                               QString()};
    // The targets are a directory, a file in a folder that does not exist, and no path. The
    // document is modified when the loop starts, and a failing save must not mark it saved.
    for (const QString& path : failing) {
        EXPECT_FALSE(doc.save(path).ok()) << path.toStdString();
        EXPECT_TRUE(doc.isModified()) << path.toStdString();
    }
}

TEST(PetDocument, NewOpenAndRestoreStartTheirOwnHistory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.MKC"));
    {
        PetDocument other;
        other.replaceTable(*numberedTable(3), {});
        ASSERT_TRUE(other.save(path).ok());
    }
    const auto startup = makeStartupTable();
    const auto recovered = numberedTable(4);
    recovered->setParamByte(7, Field::Weight, 77); // above the count, kept all the same

    struct Case {
        const char* name;
        // ASSERT_TRUE in the open case leaves just this function, which must therefore return
        // void; the checks in the loop still run afterwards.
        std::function<void(PetDocument&)> run;
        bool modified;
        std::string dataPath;
        int count;
    };
    const Case cases[] = {
        {"new", [](PetDocument& d) { d.newFile(); }, false, "", 1},
        {"open", [&](PetDocument& d) { ASSERT_TRUE(d.open(path).ok()); }, false, path.toStdString(),
         3},
        {"restore", [&](PetDocument& d) { d.restore(*recovered, "/x/p.MKC"); }, true, "/x/p.MKC",
         4},
    };
    for (const Case& c : cases) {
        PetDocument doc;
        // Path, count and history all start out different from what any case expects, so a value
        // left over from before cannot pass for a new one.
        doc.setDataPath("/before.MKC");
        doc.setPetCount(9, Edit);
        doc.setParamByte(2, Field::Weight, 9, Edit);
        SignalLog log(doc);
        c.run(doc);
        EXPECT_EQ(log.take(), std::vector<std::string>{"table"}) << c.name;
        EXPECT_TRUE(doc.hasTitle()) << c.name;
        EXPECT_EQ(doc.isModified(), c.modified) << c.name;
        EXPECT_EQ(doc.history().count(), 0) << c.name;
        EXPECT_EQ(doc.dataPath(), c.dataPath) << c.name;
        EXPECT_EQ(doc.petCount(), c.count) << c.name;
    }

    PetDocument doc;
    doc.setParamByte(2, Field::Weight, 9, Edit);
    doc.newFile();
    EXPECT_TRUE(doc.pets().PetParam == startup->PetParam);
    EXPECT_TRUE(doc.pets().PetImage == startup->PetImage);

    doc.restore(*recovered, "");
    EXPECT_TRUE(doc.pets().PetParam == recovered->PetParam);
    // Undoing this edit returns to the start of the history, which for a new or opened table means
    // unmodified. After a restore that position must still count as modified.
    doc.setParamByte(1, Field::Weight, 1, Edit);
    doc.history().undo();
    EXPECT_TRUE(doc.isModified()) << "a restored table is unsaved until it is saved";
}

TEST(PetDocument, ParameterNoticesSayWhichBytesChanged) {
    PetDocument doc;
    doc.setPetCount(2, Edit);
    // Each entry is pet, first byte, last byte, with the last one included.
    std::vector<std::array<int, 3>> seen;
    QObject::connect(&doc, &PetDocument::changed, [&seen](const DocumentChange& c) {
        if (c.has(DocumentChange::Params)) {
            seen.push_back({c.pet, c.first, c.last});
        }
    });
    doc.setParamByte(2, Field::Weight, 7, Edit);
    doc.setParamWord(1, lsShinkaField(1), 300, Edit);
    doc.history().undo();
    doc.writePetNo(2);
    (void)doc.encodeForSave();
    // A byte edit names one byte and a word edit two, and the undo names the same range as the
    // edit. Numbering pet 2 reports its PetNo word, and the save then reports one RecLen word for
    // each of the two pets.
    const std::vector<std::array<int, 3>> expected = {
        {2, Field::Weight, Field::Weight},           {1, lsShinkaField(1), lsShinkaField(1) + 1},
        {1, lsShinkaField(1), lsShinkaField(1) + 1}, // the undo
        {2, Field::PetNo, Field::PetNo + 1},         {1, Field::RecLen, Field::RecLen + 1},
        {2, Field::RecLen, Field::RecLen + 1},
    };
    EXPECT_EQ(seen, expected);
    // The range is inclusive here too, so a single byte is given as the same offset twice.
    // Touching one byte of a condition or life stone field is enough, and so is the whole block,
    // which contains them.
    EXPECT_FALSE(touchesEvolution(Field::Weight, Field::Weight));
    EXPECT_FALSE(touchesEvolution(Field::RecLen, Field::PetNo + 1));
    EXPECT_TRUE(touchesEvolution(condField(2, Cond::Unchi), condField(2, Cond::Unchi)));
    EXPECT_TRUE(touchesEvolution(lsUseField(0), lsUseField(0)));
    EXPECT_TRUE(touchesEvolution(0, ParamBytes - 1));
}
