// Pets carried into another table: where they go, what becomes of their
// references, and the refusals that change nothing.

#include "data/pet_merge.h"

#include "data/field_map.h"
#include "data/frame_pixels.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mokorin;

namespace {

// `count` pets; pet p weighs p and has a dot at (p % 16, 0) in its front frame.
std::unique_ptr<PetTable> pets(int count) {
    // Starts from the start-up rows, whose life-stone words all hold 1, and overwrites only
    // weight, number and one dot. Other references in these pets therefore name pet 1, not
    // nothing.
    auto t = makeStartupTable();
    t->PetCount = static_cast<std::int16_t>(count);
    for (int p = 1; p <= count; ++p) {
        // The weight is one byte and wraps: in a table of 500, pet 300 weighs 300 - 256 = 44.
        // PetNo is a word and keeps the full number.
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p));
        t->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
        // The dot repeats every 16 pets, so pets 1 and 17 look alike. Neighbouring pets still
        // differ, which is what a shifted copy would show up against.
        setFramePixel(t->PetImage[static_cast<std::size_t>(p)], 0, p % 16, 0, true);
    }
    return t;
}

} // namespace

// Source pets 4, 5 and 6 carried; pet 4's references name a carried pet
// (5), a pet left behind (2), none (0) and the group's own first pet (4).
TEST(PetMerge, ReferencesFollowTheChoice) {
    auto source = pets(8);
    source->setParamWord(4, condField(0, Cond::ShinkaPet), 5);
    source->setParamWord(4, condField(1, Cond::ShinkaPet), 2);
    source->setParamWord(4, condField(2, Cond::ShinkaPet), 0);
    source->setParamWord(4, lsShinkaField(0), 4);
    source->setParamWord(4, lsUseField(0), 6);
    const int carried[] = {4, 5, 6};

    struct Case {
        const char* name;
        int at;
        RefChoice refs;
        // Expected words after the paste for the source references 5, 2, 0, 4 and 6, in that
        // order.
        int toCarried, toLeft, toNone, toFirst, stone;
    };
    // Remapping shifts references to carried pets by the distance moved. Placed at 2 the shift is
    // 2 - 4 = -2, so 5 becomes 3 and 6 becomes 4; placed at 11 it is +7, giving 12 and 13. The 2
    // names a pet not carried and keeps its number, though it now counts in the target's table.
    const Case cases[] = {
        {"over, remapped", 2, RefChoice::Remap, 3, 2, 0, 2, 4},
        {"appended, remapped", 11, RefChoice::Remap, 12, 2, 0, 11, 13},
        {"kept", 11, RefChoice::Keep, 5, 2, 0, 4, 6},
        {"cleared", 11, RefChoice::Clear, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = pets(10);
        const int countBefore = target->PetCount;
        ASSERT_TRUE(placePets(*target, carryPets(*source, carried), c.at, c.refs));
        // Three pets end at c.at + 2. At 2 they end at 4, inside the ten, so the count stays 10;
        // at 11 they end at 13 and the count grows to 13.
        EXPECT_EQ(target->PetCount, std::max(countBefore, c.at + 2));
        EXPECT_EQ(target->paramWord(c.at, condField(0, Cond::ShinkaPet)), c.toCarried);
        EXPECT_EQ(target->paramWord(c.at, condField(1, Cond::ShinkaPet)), c.toLeft);
        EXPECT_EQ(target->paramWord(c.at, condField(2, Cond::ShinkaPet)), c.toNone);
        EXPECT_EQ(target->paramWord(c.at, lsShinkaField(0)), c.toFirst);
        EXPECT_EQ(target->paramWord(c.at, lsUseField(0)), c.stone);
        for (int i = 0; i < 3; ++i) {
            const int to = c.at + i;
            EXPECT_EQ(target->paramByte(to, Field::Weight), 4 + i) << "pet " << to;
            // The pet's own number follows its new row under all three choices, so Keep applies to
            // references and not to PetNo.
            EXPECT_EQ(target->paramWord(to, Field::PetNo), to) << "pet " << to;
            EXPECT_EQ(target->PetImage[static_cast<std::size_t>(to)],
                      source->PetImage[static_cast<std::size_t>(4 + i)]);
        }
        EXPECT_EQ(target->paramByte(1, Field::Weight), 1) << "pets before untouched";
    }
}

TEST(PetMerge, RefusalsChangeNothing) {
    auto source = pets(MaxPet);
    const std::vector<int> two = {1, 2};
    std::vector<int> all(MaxPet);
    for (int p = 1; p <= MaxPet; ++p) {
        all[static_cast<std::size_t>(p - 1)] = p;
    }
    struct Case {
        const char* name;
        std::vector<int> carried;
        int at;
        Flaw flaw;
    };
    // With ten pets the places run from 1 to 11, where 11 appends; 12 would leave a gap at 11. The
    // 500 pets placed at 11 would end at 510.
    const Case cases[] = {
        {"nothing", {}, 1, Flaw::NothingToPaste},
        {"before the first pet", two, 0, Flaw::NoPlace},
        {"past the end", two, 12, Flaw::NoPlace},
        {"500 appended to 10", all, 11, Flaw::TooManyPets},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = pets(10);
        // The copy has to be taken before the call, since placePets works on the target in place.
        const auto before = std::make_unique<PetTable>(*target);
        const Result<void> placed =
            placePets(*target, carryPets(*source, c.carried), c.at, RefChoice::Remap);
        ASSERT_FALSE(placed);
        EXPECT_EQ(placed.error().kind, ErrorKind::BadMerge);
        EXPECT_EQ(placed.error().flaw, c.flaw);
        EXPECT_EQ(target->PetCount, before->PetCount);
        EXPECT_EQ(target->PetParam, before->PetParam);
        EXPECT_EQ(target->PetImage, before->PetImage);
    }
    // Two appended to 499 pets would make 501; exactly 500 fits.
    auto full = pets(499);
    // The error's value is the count the paste would have led to: 500 + 2 - 1 = 501.
    const Result<void> over = placePets(*full, carryPets(*source, two), 500, RefChoice::Keep);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().value, 501);
    EXPECT_EQ(full->PetCount, 499);
    auto target = pets(10);
    // Placed at 1, all 500 pets cover the ten and end at 1 + 500 - 1 = 500, so a count equal to
    // MaxPet is accepted.
    EXPECT_TRUE(placePets(*target, carryPets(*source, all), 1, RefChoice::Keep));
    EXPECT_EQ(target->PetCount, MaxPet);
}
