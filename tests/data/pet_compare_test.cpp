// Two tables compared pet by pet: what makes a pet differ and what does not.

#include "data/frame_pixels.h"
#include "data/pet_compare.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace mokorin;

namespace {

// Each call builds a new table with the same content, so two results start out equal and can be
// changed apart. Weights 10, 20 and 30 and a dot at (p, p) in slot 0 make the pets
// distinguishable.
std::unique_ptr<PetTable> threePets() {
    auto t = makeStartupTable();
    t->PetCount = 3;
    for (int p = 1; p <= 3; ++p) {
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(10 * p));
        setFramePixel(t->PetImage[static_cast<std::size_t>(p)], 0, p, p, true);
    }
    return t;
}

} // namespace

TEST(PetCompare, ClassifiesEachPetOfBothFiles) {
    // The change gets both tables, so a case can alter either side. The expected list runs to the
    // larger of the two counts, with entry 0 standing for pet 1.
    struct Case {
        const char* name;
        std::function<void(PetTable& here, PetTable& there)> change;
        std::vector<PetMatch> expected;
    };
    using enum PetMatch;
    // Only RecLen and PetNo may differ without a pet counting as changed. A byte with no field, or
    // a frame header byte with no dot touched, is enough for Differs. In the last case the counts
    // are 3 and 2, so pet 3 is OnlyHere whatever its row holds.
    const Case cases[] = {
        {"same", [](PetTable&, PetTable&) {}, {Same, Same, Same}},
        {"a field",
         [](PetTable&, PetTable& b) { b.setParamByte(2, Field::Jumyo, 9); },
         {Same, Differs, Same}},
        {"an unnamed byte",
         [](PetTable&, PetTable& b) { b.setParamByte(3, 99, 1); },
         {Same, Same, Differs}},
        {"a dot",
         [](PetTable&, PetTable& b) { setFramePixel(b.PetImage[1], 8, 15, 15, true); },
         {Differs, Same, Same}},
        {"a frame's header",
         [](PetTable&, PetTable& b) { b.setImageByte(1, frameOffset(4), 16); },
         {Differs, Same, Same}},
        {"record length and PetNo",
         [](PetTable& a, PetTable& b) {
             a.setParamWord(1, Field::RecLen, 300);
             b.setParamWord(2, Field::PetNo, 7);
         },
         {Same, Same, Same}},
        {"more here",
         [](PetTable& a, PetTable&) { a.PetCount = 5; },
         {Same, Same, Same, OnlyHere, OnlyHere}},
        {"more there",
         [](PetTable&, PetTable& b) { b.PetCount = 4; },
         {Same, Same, Same, OnlyThere}},
        {"fewer there, one differing",
         [](PetTable&, PetTable& b) {
             b.PetCount = 2;
             b.setParamByte(1, Field::Weight, 99);
         },
         {Differs, Same, OnlyHere}},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure, as the comparison below does not say which case it
        // belongs to.
        SCOPED_TRACE(c.name);
        auto here = threePets();
        auto there = threePets();
        c.change(*here, *there);
        EXPECT_EQ(comparePets(*here, *there), c.expected);
    }
}

TEST(PetCompare, MarksExactlyTheDotsThatDiffer) {
    auto a = threePets();
    auto b = threePets();
    ImageBlock& img = b->PetImage[2];
    setFramePixel(img, 3, 0, 0, true);
    setFramePixel(img, 3, 15, 9, true);
    // threePets set this dot for pet 2, so clearing it makes slot 0 differ. The two dots counted
    // for slot 3 show that other slots do not leak in.
    setFramePixel(img, 0, 2, 2, false); // another slot
    const FrameDots dots = differingDots(a->PetImage[2], img, 3);
    EXPECT_EQ(dots.count(), 2u);
    EXPECT_TRUE(dots.test(0));
    // Dots are numbered row by row, 16 to a row: column 15 of row 9 is 16 * 9 + 15 = 159.
    EXPECT_TRUE(dots.test(16 * 9 + 15));
    EXPECT_TRUE(frameDiffers(a->PetImage[2], img, 3));
    EXPECT_FALSE(frameDiffers(a->PetImage[2], img, 4));
}

TEST(PetCompare, BytesNotShownAreWhatTheShownFieldsLeave) {
    ParamBlock here{};
    ParamBlock there{};
    there[Field::Weight] = 5;                    // a shown field
    // Only the bit of place 0 is passed as shown. Bit 0x80 of the same byte also changed, so the
    // byte must still be listed.
    there[Field::GetPlace] = placeBit(0) | 0x80; // an island, and a bit no box shows
    there[condField(0, Cond::Unchi) + 1] = 3;    // a spare byte of a condition entry
    there[Field::PetNo] = 9;                     // left out
    const PetField* shown[] = {petField(Field::Weight), petField(Field::GetPlace, placeBit(0))};
    // The lookup by mask must have found a field before the list is handed on.
    ASSERT_NE(shown[1], nullptr);
    const std::vector<ByteChange> left = bytesNotShown(here, there, shown);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].offset, Field::GetPlace);
    // The byte is reported whole, with the shown bit still in it, not just the part that was left
    // over.
    EXPECT_EQ(left[0].after, placeBit(0) | 0x80);
    EXPECT_EQ(left[1].offset, condField(0, Cond::Unchi) + 1);
}
