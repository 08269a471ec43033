// The named edits, on a document with no window: what each changes, the one
// undo step it makes with its menu's words, and the undo giving the table
// back.

#include "document/pet_verbs.h"

#include "document/pet_document.h"
#include "frames/frame_edit.h"
#include "frames/frame_layout.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mokorin;

namespace {

// Starts from an empty frame, so two calls with the same points compare equal and dots({}) stands
// for a cleared frame.
FrameData dots(std::initializer_list<std::pair<int, int>> points) {
    FrameData f{};
    for (const auto& [x, y] : points) {
        setFrameDot(f, x, y, true);
    }
    return f;
}

// Pets 1..4; pet 2's frames 0 and 1 hold a dot each, pet 3 refers to pet 4.
std::unique_ptr<PetTable> table() {
    auto t = makeStartupTable();
    t->PetCount = 4;
    for (int p = 1; p <= 4; ++p) { // as shown pets are
        t->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
    }
    // The two dots sit in opposite corners, so the frames cannot be mistaken for each other after
    // a copy or swap. Weight 22 marks pet 2 in the same way for the duplicate.
    putFrame(t->PetImage[2], 0, dots({{0, 0}}));
    putFrame(t->PetImage[2], 1, dots({{15, 15}}));
    t->setParamByte(2, Field::Weight, 22);
    t->setParamWord(3, condField(0, Cond::ShinkaPet), 4);
    return t;
}

// Takes the caption from the function the program provides, so the expected step names follow it
// if its words change.
QString caption(int slot) {
    return frameCaptionText(slot);
}

} // namespace

// Each verb runs on a fresh document and is judged three times: by the result in the table, by the
// one step and its text, and by whether a single undo restores all parameters and images.
TEST(PetVerbs, EachIsOneNamedStepThatUndoes) {
    struct Case {
        const char* name;
        std::function<void(PetDocument&)> act;
        QString step;
        // Looks at the table right after the verb, before the undo. It checks the part that
        // identifies the result, not the whole table.
        std::function<bool(const PetTable&)> done;
    };
    const FrameData left = dots({{1, 2}});
    const Case cases[] = {
        {"paste", [&](PetDocument& d) { pasteFrame(d, 2, 3, left, false); },
         QStringLiteral("貼り付け（%1）").arg(caption(3)),
         [&](const PetTable& t) { return frameOf(t.PetImage[2], 3) == left; }},
        {"paste mirrored", [&](PetDocument& d) { pasteFrame(d, 2, 3, left, true); },
         QStringLiteral("左右反転して貼り付け（%1）").arg(caption(3)),
         [](const PetTable& t) {
             // Mirroring turns x into 15 - x and keeps y, so the dot at (1, 2) lands at (14, 2).
             // The dot is off centre so that a paste without mirroring cannot match.
             return frameOf(t.PetImage[2], 3) == dots({{14, 2}});
         }},
        {"copy within", [](PetDocument& d) { copyFrameWithin(d, 2, 1, 5); },
         QStringLiteral("コマのコピー（%1）").arg(caption(5)),
         [](const PetTable& t) {
             return frameOf(t.PetImage[2], 5) == dots({{15, 15}});
         }},
        {"swap", [](PetDocument& d) { swapFrames(d, 2, 0, 1); }, QStringLiteral("コマの入れ替え"),
         [](const PetTable& t) {
             // Both frames are looked at, since a plain copy from one to the other would satisfy
             // one half.
             return frameOf(t.PetImage[2], 0) == dots({{15, 15}}) &&
                    frameOf(t.PetImage[2], 1) == dots({{0, 0}});
         }},
        {"clear", [](PetDocument& d) { clearFrameOf(d, 2, 0); },
         QStringLiteral("消去（%1）").arg(caption(0)),
         [](const PetTable& t) { return frameOf(t.PetImage[2], 0) == dots({}); }},
        {"import", [&](PetDocument& d) { importFrame(d, 1, 8, left); },
         QStringLiteral("画像の取り込み（%1）").arg(caption(8)),
         [&](const PetTable& t) { return frameOf(t.PetImage[1], 8) == left; }},
        {"row import", [](PetDocument& d) { importPetRow(d, 1, d.pets().PetImage[2]); },
         QStringLiteral("コマ一覧の画像から取り込み"),
         [](const PetTable& t) { return t.PetImage[1] == t.PetImage[2]; }},
        {"duplicate", [](PetDocument& d) { duplicatePet(d, 2, 1); }, QStringLiteral("ペットを複製"),
         [](const PetTable& t) {
             // Compares the weight and the images rather than the whole parameter block.
             return t.paramByte(1, Field::Weight) == 22 && t.PetImage[1] == t.PetImage[2];
         }},
        {"move", [](PetDocument& d) { (void)movePet(d, 4, 1); },
         QStringLiteral("ペットの番号を変更（4→1、1〜3 は 1 つ後ろへ、参照 25 か所）"),
         // Pet 4 is now pet 1, so pet 3 (now 4) still evolves into it; the
         // startup table's life stones, which name pets 1 to 3, follow too.
         [](const PetTable& t) { return t.paramWord(4, condField(0, Cond::ShinkaPet)) == 1; }},
    };
    for (const Case& c : cases) {
        PetDocument doc;
        doc.replaceTable(*table(), {});
        const auto before = std::make_unique<PetTable>(doc.pets());
        c.act(doc);
        EXPECT_TRUE(c.done(doc.pets())) << c.name;
        // Stops the test when the number differs, because the undo text and the undo below speak
        // of exactly one step.
        ASSERT_EQ(doc.history().count(), 1) << c.name;
        EXPECT_EQ(doc.history().undoText(), c.step) << c.name;
        doc.history().undo();
        EXPECT_TRUE(doc.pets().PetParam == before->PetParam) << c.name;
        EXPECT_TRUE(doc.pets().PetImage == before->PetImage) << c.name;
    }
}

// Pets pasted over and after the last pet: one step each, and undo gives
// back the count and every byte.
TEST(PetVerbs, PlacedPetsAreOneStepThatUndoes) {
    // Pets 2 and 3 are taken from one table and placed in another document at two positions. At 1
    // they overwrite pets 1 and 2; at 5 they become pets 5 and 6 and the count has to grow.
    auto source = table();
    const int carried[] = {2, 3};
    for (const int at : {1, 5}) {
        SCOPED_TRACE(at);
        PetDocument doc;
        doc.replaceTable(*table(), "four.MKC");
        const auto before = std::make_unique<PetTable>(doc.pets());
        ASSERT_TRUE(placePets(doc, carryPets(*source, carried), at, RefChoice::Remap,
                              QStringLiteral("ペットの貼り付け")));
        EXPECT_EQ(doc.history().count(), 1);
        EXPECT_EQ(doc.history().undoText(), QStringLiteral("ペットの貼り付け"));
        EXPECT_EQ(doc.currentPet(), at) << "the first pet placed is shown";
        // Two pets placed from `at` on end at at + 1. For 1 that is 2, so the count stays 4; for 5
        // it is 6, so the count becomes 6.
        EXPECT_EQ(doc.petCount(), std::max(4, at + 1));
        // Pet 2 was carried first, so its corner dot must be in frame 0 of the pet at `at`; pet 3
        // follows at at + 1.
        EXPECT_EQ(frameOf(doc.pets().PetImage[static_cast<std::size_t>(at)], 0), dots({{0, 0}}));
        EXPECT_EQ(doc.pets().paramWord(at + 1, condField(0, Cond::ShinkaPet)), 4)
            << "pet 3's reference to pet 4 was not carried and stays";
        doc.history().undo();
        EXPECT_EQ(doc.petCount(), before->PetCount);
        EXPECT_EQ(doc.pets().PetParam, before->PetParam);
        EXPECT_EQ(doc.pets().PetImage, before->PetImage);
        // The redo has to raise the count again as well, not just put the pets back.
        doc.history().redo();
        EXPECT_EQ(doc.petCount(), std::max(4, at + 1));
    }
}
