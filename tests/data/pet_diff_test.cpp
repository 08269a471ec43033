// Diffs of small tables: each kind of change reported once, where it is.

#include "data/frame_pixels.h"
#include "data/pet_diff.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mokorin;

TEST(PetDiff, ReportsFieldsFramesAndUnnamedBytesOfEachPet) {
    auto a = makeStartupTable();
    a->PetCount = 3;
    for (int p = 1; p <= 3; ++p) {
        // Puts one dot in slot 0 of each pet before the copy is made, so it is equal in both
        // tables and must not turn up in the diff.
        setFramePixel(a->PetImage[static_cast<std::size_t>(p)], 0, 1, 1, true);
    }
    auto b = std::make_unique<PetTable>(*a);
    // The untouched copy has to compare as equal first; otherwise the differences found later
    // could not be put down to the edits.
    EXPECT_TRUE(diffTables(*a, *b).same());

    b->setParamByte(2, Field::Weight, 40);
    b->setParamByte(2, condField(1, Cond::Unchi), 3);
    // The start-up target is 1, so setting the high byte to 1 gives 256 + 1 = 257. The diff must
    // report one field with both bytes joined, not a loose byte at the higher offset.
    b->setParamByte(2, lsShinkaField(2) + 1, 1);          // high byte only: one change of 256
    b->setParamByte(2, condField(0, Cond::Unchi) + 1, 9); // the spare byte of entry 0
    b->setParamByte(2, 60, 0xAB);
    b->setParamByte(2, 99, 1);
    setFramePixel(b->PetImage[2], 3, 15, 0, true);
    b->setImageByte(2, frameOffset(5), 16); // width only
    // A frame takes 36 bytes, 4 of header and 32 of dots, so offset 35 is the last dot byte of
    // slot 8 and also the last byte of the image.
    b->setImageByte(3, frameOffset(8) + 35, 0x80);

    const TableDiff d = diffTables(*a, *b);
    EXPECT_FALSE(d.same());
    EXPECT_EQ(d.countBefore, 3);
    EXPECT_EQ(d.countAfter, 3);
    // Pet 1 did not change and gets no entry, so pets[0] is pet 2. The place in the list is not
    // the pet number.
    ASSERT_EQ(d.pets.size(), 2u);

    const PetDiff& two = d.pets[0];
    EXPECT_EQ(two.pet, 2);
    struct Expected {
        int offset;
        int before, after;
    };
    const Expected fields[] = {
        {Field::Weight, 0, 40},
        {condField(1, Cond::Unchi), 0, 3},
        {lsShinkaField(2), 1, 257},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists up to this size.
    ASSERT_EQ(two.fields.size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(two.fields[i].site->offset, fields[i].offset) << "field " << i;
        EXPECT_EQ(two.fields[i].before, fields[i].before) << "field " << i;
        EXPECT_EQ(two.fields[i].after, fields[i].after) << "field " << i;
    }
    ASSERT_EQ(two.bytes.size(), 3u);
    // Offset 26 is the spare byte after Unchi in entry 0. Bytes that belong to no field are listed
    // apart from the fields, by rising offset.
    EXPECT_TRUE(two.bytes[0].offset == 26 && two.bytes[0].before == 0 && two.bytes[0].after == 9);
    EXPECT_TRUE(two.bytes[1].offset == 60 && two.bytes[1].after == 0xAB);
    EXPECT_TRUE(two.bytes[2].offset == 99 && two.bytes[2].after == 1);
    ASSERT_EQ(two.frames.size(), 2u);
    // pixels tells a changed dot from a changed header: slot 3 gained a dot, while slot 5 only got
    // another width.
    EXPECT_TRUE(two.frames[0].slot == 3 && two.frames[0].pixels);
    EXPECT_TRUE(two.frames[1].slot == 5 && !two.frames[1].pixels);

    const PetDiff& three = d.pets[1];
    EXPECT_EQ(three.pet, 3);
    // Pet 3 changed in its image alone, so both parameter lists stay empty.
    EXPECT_TRUE(three.fields.empty() && three.bytes.empty());
    ASSERT_EQ(three.frames.size(), 1u);
    EXPECT_TRUE(three.frames[0].slot == 8 && three.frames[0].pixels);
}

TEST(PetDiff, ComparesOnlyThePetsBothTablesHave) {
    auto a = makeStartupTable();
    a->PetCount = 2;
    auto b = std::make_unique<PetTable>(*a);
    b->PetCount = 4;
    // Pet 3 is above a's count of 2. The tables differ by their counts, yet no pet is listed.
    b->setParamByte(3, Field::Weight, 5); // in b only
    TableDiff d = diffTables(*a, *b);
    EXPECT_FALSE(d.same());
    EXPECT_TRUE(d.countBefore == 2 && d.countAfter == 4 && d.pets.empty());

    b->setParamByte(2, Field::Weight, 5);
    // The arguments are swapped, so b is now the earlier table: counts 4 and 2, and a weight going
    // from 5 to 0. Pet 3 is still left out, because the smaller count sets the limit on either
    // side.
    d = diffTables(*b, *a);
    EXPECT_TRUE(d.countBefore == 4 && d.countAfter == 2);
    ASSERT_EQ(d.pets.size(), 1u);
    EXPECT_EQ(d.pets[0].pet, 2);
    ASSERT_EQ(d.pets[0].fields.size(), 1u);
    EXPECT_TRUE(d.pets[0].fields[0].before == 5 && d.pets[0].fields[0].after == 0);
}
