#include "data/field_map.h"
#include "data/pet_table.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mokorin;

TEST(PetTable, InitPetsSetsOnlyPetNoAndLifeStones) {
    auto t = std::make_unique<PetTable>();
    InitPets(*t);
    for (int p = 0; p <= MaxPet; ++p) {
        for (int i = 0; i < ParamBytes; ++i) {
            const bool one =
                i == 2 || i == 81 || i == 83 || i == 85 || i == 87 || i == 89 || i == 91;
            ASSERT_EQ(t->paramByte(p, i), one ? 1 : 0) << "pet " << p << " byte " << i;
        }
        for (int i = 0; i < ImageBytes; ++i) {
            ASSERT_EQ(t->imageByte(p, i), 0);
        }
    }
}

TEST(PetTable, StartupTableIsInitPetsWithOnePetCurrent) {
    const auto t = makeStartupTable();
    auto expected = std::make_unique<PetTable>();
    InitPets(*expected);
    EXPECT_TRUE(t->PetParam == expected->PetParam && t->PetImage == expected->PetImage);
    EXPECT_EQ(t->PetCount, 1);
    EXPECT_EQ(t->CurPet, 1);
}

TEST(PetTable, WordsAreLittleEndian) {
    PetTable t;
    t.setParamWord(7, Field::LSShinka, 300);
    EXPECT_EQ(t.paramByte(7, 83), 44);
    EXPECT_EQ(t.paramByte(7, 84), 1);
    t.setParamByte(7, 84, 0xFF);
    EXPECT_EQ(t.paramWord(7, 83), 0xFF2C);
}

TEST(PetTable, FieldOffsetsMatchTheBlockLayout) {
    // Spot checks against the published byte positions.
    EXPECT_EQ(condField(0, Cond::ShinkaPet), 15);
    EXPECT_EQ(condField(1, Cond::CondFlags), 29);
    EXPECT_EQ(condField(2, Cond::Unchi), 49);
    EXPECT_EQ(lsUseField(2), 89);
    EXPECT_EQ(lsShinkaField(2), 91);
    EXPECT_EQ(placeBit(0), 32);
    EXPECT_EQ(placeBit(5), 1);
    EXPECT_EQ(NouryokuText[2], "ゲットの確率 0");
}

TEST(FieldMap, PetReferencesAreTheNineFieldsThatNameAPet) {
    struct Expected {
        int offset;
        FieldRange range;
    };
    const Expected expected[] = {
        {15, FieldRange::PetOrNone}, {27, FieldRange::PetOrNone}, {39, FieldRange::PetOrNone},
        {81, FieldRange::PetChoice}, {85, FieldRange::PetChoice}, {89, FieldRange::PetChoice},
        {83, FieldRange::PetChoice}, {87, FieldRange::PetChoice}, {91, FieldRange::PetChoice},
    };
    const auto refs = petReferenceFields();
    ASSERT_EQ(refs.size(), std::size(expected));
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(refs[i].offset, expected[i].offset) << "reference " << i;
        EXPECT_EQ(refs[i].width, 2) << "reference " << i;
        EXPECT_EQ(refs[i].range, expected[i].range) << "reference " << i;
    }
}
