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
