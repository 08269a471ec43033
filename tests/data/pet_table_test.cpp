/*
 * Pins down the byte layout of a pet's parameter block and the field map that describes it. The
 * table tests start from the rows InitPets writes, then check how words are split into bytes and
 * where the fields lie. The field map tests compare its lists with the same offsets, written out
 * as plain numbers so that a wrong constant cannot agree with itself. Each test builds the table
 * it needs and shares no state with the others.
 */
#include "data/field_map.h"
#include "data/pet_table.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

using namespace mokorin;

TEST(PetTable, InitPetsSetsOnlyPetNoAndLifeStones) {
    auto t = std::make_unique<PetTable>();
    InitPets(*t);
    for (int p = 0; p <= MaxPet; ++p) {
        for (int i = 0; i < ParamBytes; ++i) {
            // Byte 2 is the low byte of PetNo and the odd bytes 81 to 91 are the low bytes of the
            // six life-stone words. Each of those words is therefore 1, and so is PetNo in every
            // row, whatever the row's number.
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
    // 300 is 0x012C: the low byte 0x2C, or 44, comes first at 83 and the high byte 1 follows at
    // 84. Replacing the high byte with 0xFF then gives 0xFF2C.
    t.setParamWord(7, Field::LSShinka, 300);
    EXPECT_EQ(t.paramByte(7, 83), 44);
    EXPECT_EQ(t.paramByte(7, 84), 1);
    t.setParamByte(7, 84, 0xFF);
    EXPECT_EQ(t.paramWord(7, 83), 0xFF2C);
}

TEST(PetTable, FieldOffsetsMatchTheBlockLayout) {
    // Spot checks against the published byte positions.
    EXPECT_EQ(condField(0, Cond::ShinkaPet), 15);
    // Condition entries are 12 bytes apart, at 15, 27 and 39, so entry 1 has its flags at 27 + 2 =
    // 29 and entry 2 its last named byte at 39 + 10 = 49.
    EXPECT_EQ(condField(1, Cond::CondFlags), 29);
    EXPECT_EQ(condField(2, Cond::Unchi), 49);
    // Life-stone slots are 4 bytes apart, at 81, 85 and 89, each a word for the stone followed by
    // one for the target.
    EXPECT_EQ(lsUseField(2), 89);
    EXPECT_EQ(lsShinkaField(2), 91);
    // Islands run down from bit 5: island 0 is 32 and island 5 is 1, which leaves the top two bits
    // of the byte to no island.
    EXPECT_EQ(placeBit(0), 32);
    EXPECT_EQ(placeBit(5), 1);
    EXPECT_EQ(NouryokuText[2], "ゲットの確率 0");
}

TEST(FieldMap, PetReferencesAreTheNineFieldsThatNameAPet) {
    struct Expected {
        int offset;
        FieldRange range;
    };
    // The order is part of what is checked: the three condition targets, then the three stones,
    // then their targets, which is not the order in the block. PetOrNone allows 0 and PetChoice
    // starts at pet 1.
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

TEST(FieldMap, SitesCoverTheNamedBytesOnceInBlockOrder) {
    // Bytes no field names: the last byte of each condition entry, 51-74,
    // 78-80 and 93-99.
    const auto unnamed = [](int i) {
        return i == 26 || i == 38 || i == 50 || (i >= 51 && i <= 74) || (i >= 78 && i <= 80) ||
               i >= 93;
    };
    // Counts how many fields claim each byte. A gap would leave 0 where 1 is expected and an
    // overlap would give 2, so the sum alone finds both.
    std::array<int, ParamBytes> cover{};
    int previous = -1;
    for (const FieldSite& site : fieldSites()) {
        // Strictly rising offsets give block order and rule out two sites at the same place.
        EXPECT_GT(site.offset, previous) << site.field->name;
        previous = site.offset;
        EXPECT_EQ(fieldSiteAt(site.offset), &site) << site.field->name;
        for (int b = 0; b < site.field->width; ++b) {
            ++cover[static_cast<std::size_t>(site.offset + b)];
        }
    }
    for (int i = 0; i < ParamBytes; ++i) {
        EXPECT_EQ(cover[static_cast<std::size_t>(i)], unnamed(i) ? 0 : 1) << "byte " << i;
        EXPECT_EQ(namedByte(i), !unnamed(i)) << "byte " << i;
    }
    // The second byte of a word starts no field.
    EXPECT_EQ(fieldSiteAt(Field::PetNo + 1), nullptr);

    struct Row {
        int offset;
        std::string_view name;
        FieldGroup group;
        int index;
    };
    // Entries and slots are counted from 0 here, and fields outside any group have index 0. The
    // same name occurs at several offsets, so group and index are needed to tell the sites apart.
    const Row rows[] = {
        {Field::Weight, "Weight", FieldGroup::Block, 0},
        {condField(1, Cond::ShinkaPet), "ShinkaPet", FieldGroup::Condition, 1},
        {condField(2, Cond::Unchi), "Unchi", FieldGroup::Condition, 2},
        {Field::Nouryoku, "Nouryoku", FieldGroup::Block, 0},
        {lsUseField(1), "LSUse", FieldGroup::LifeStone, 1},
        {lsShinkaField(2), "LSShinka", FieldGroup::LifeStone, 2},
    };
    for (const Row& r : rows) {
        const FieldSite* site = fieldSiteAt(r.offset);
        ASSERT_NE(site, nullptr) << r.name;
        EXPECT_EQ(site->field->name, r.name);
        EXPECT_EQ(site->group, r.group) << r.name;
        EXPECT_EQ(site->index, r.index) << r.name;
    }
}
