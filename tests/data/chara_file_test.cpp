/*
 * Checks the conversion between a pet table in memory and its file bytes, in both directions. The
 * encoding tests start from makeStartupTable, alter a few cells and look at single bytes and
 * lengths of the result. The decoding tests mostly build their input by hand: header gives the 5
 * leading bytes, then appendRecord adds one record per pet, so count, record length and stream can
 * be made to disagree. The table passed to the decoder is filled beforehand, which lets a test
 * tell bytes that were written from bytes that were left alone.
 */
#include "data/chara_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace mokorin;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The count goes in low byte first: 501 is 0x1F5 and becomes 245, 1. No records are added, so a
// caller must append as many as it announces, unless the mismatch is the point of the test.
Bytes header(int count) {
    return {'M', 'K', 'C', static_cast<std::uint8_t>(count & 0xFF),
            static_cast<std::uint8_t>(count >> 8)};
}

// A record: 100 parameter bytes (RecLen = 100 + stream length), then the stream.
void appendRecord(Bytes& file, std::uint8_t weight, const Bytes& stream, int recLen = -1) {
    // With recLen left at -1 the true length is stored, so a 2-byte stream gives 102, 0 in the
    // first two bytes. Any value from 0 up is stored as given, even when it contradicts the stream
    // that follows.
    Bytes param(100, 0);
    const int len = recLen >= 0 ? recLen : 100 + static_cast<int>(stream.size());
    param[0] = static_cast<std::uint8_t>(len & 0xFF);
    param[1] = static_cast<std::uint8_t>(len >> 8);
    param[4] = weight;
    file.insert(file.end(), param.begin(), param.end());
    file.insert(file.end(), stream.begin(), stream.end());
}

} // namespace

TEST(EncodeCharaFile, StartupTableIs111Bytes) {
    auto t = makeStartupTable();
    const Bytes f = EncodeCharaFile(*t);
    // 5 header bytes, 100 parameter bytes and 6 stream bytes. The blank image packs into runs of
    // 130, 130 and 64 zeros, two bytes each, and RecLen is therefore 106.
    ASSERT_EQ(f.size(), 111u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), (Bytes{'M', 'K', 'C', 1, 0, 106, 0}));
    EXPECT_EQ(f[7], 1); // PetNo
    EXPECT_EQ(Bytes(f.end() - 6, f.end()), (Bytes{255, 0, 255, 0, 189, 0}));
    EXPECT_EQ(t->paramWord(1, Field::RecLen), 106); // kept in memory
}

TEST(EncodeCharaFile, CountIsLittleEndianAndRowsAboveAreNotWritten) {
    auto t = makeStartupTable();
    // 300 is 1 * 256 + 44, hence the bytes 44 and 1 below. Row 301 lies just above the count, and
    // its RecLen staying 0 shows that the encoder did not visit it.
    t->PetCount = 300;
    t->setParamByte(301, Field::Weight, 9);
    const Bytes f = EncodeCharaFile(*t);
    EXPECT_EQ(f[3], 44);
    EXPECT_EQ(f[4], 1);
    EXPECT_EQ(f.size(), 5u + 300u * 106u);
    EXPECT_EQ(t->paramWord(301, Field::RecLen), 0);
}

TEST(EncodeCharaFile, TheReadOnlyEncoderGivesTheSameBytesAndTheLengths) {
    auto t = makeStartupTable();
    t->PetCount = 2;
    // One non-zero byte in front costs a literal of two bytes before the zero runs: 2 + 2 + 2 + 2
    // = 8, so the record is 108 long instead of 106.
    t->setImageByte(2, 0, 0x5A); // pet 2 packs longer than pet 1
    // A wrong length is planted before the copy is taken. encodeRecords has to report 106 and yet
    // leave the 7 in the table; EncodeCharaFile corrects it, so it may run only after the
    // comparison with the copy.
    t->setParamWord(1, Field::RecLen, 7);
    const auto before = std::make_unique<PetTable>(*t);
    const EncodedFile file = encodeRecords(*t);
    EXPECT_EQ(file.recordLengths, (std::vector<std::uint16_t>{106, 108}));
    EXPECT_EQ(t->PetParam, before->PetParam) << "the table is only read";
    EXPECT_EQ(file.bytes, EncodeCharaFile(*t));
    EXPECT_EQ(t->paramWord(1, Field::RecLen), 106);
}

TEST(DecodeCharaFile, RoundTripsEveryByte) {
    auto t = makeStartupTable();
    t->PetCount = 3;
    for (int p = 1; p <= 3; ++p) {
        // Starts at 2 because bytes 0 and 1 hold RecLen, which the encoder fills in itself.
        for (int i = 2; i < ParamBytes; ++i)
            t->setParamByte(p, i, static_cast<std::uint8_t>(p * 31 + i));
        for (int i = 0; i < ImageBytes; ++i)
            t->setImageByte(p, i, static_cast<std::uint8_t>((i * p) % 7 ? 0 : i));
    }
    const Bytes f = EncodeCharaFile(*t);
    auto u = makeStartupTable();
    ASSERT_TRUE(DecodeCharaFile(f, *u).ok());
    EXPECT_EQ(u->PetCount, 3);
    for (int p = 1; p <= 3; ++p) {
        // Whole parameter rows can be compared, RecLen included, since encoding has also stored
        // the lengths in t.
        EXPECT_EQ(u->PetParam[p], t->PetParam[p]);
        EXPECT_EQ(u->PetImage[p], t->PetImage[p]);
    }
    EXPECT_EQ(EncodeCharaFile(*u), f);
}

TEST(DecodeCharaFile, KeepsWhatTheFileDoesNotReach) {
    auto t = makeStartupTable();
    for (int p = 1; p <= 10; ++p) {
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p));
        t->PetImage[p].fill(0xAA);
    }
    t->PetCount = 10;

    Bytes f = header(3);
    f[0] = 'X';                        // the magic is not checked
    appendRecord(f, 101, {});          // RecLen 100: image untouched
    // Code 128 stands for a run of 128 - 125 = 3 bytes, so byte 2 is the last one written and byte
    // 3 still shows the 0xAA fill.
    appendRecord(f, 102, {128, 0x55}); // writes bytes 0..2 only
    appendRecord(f, 103, {}, 40);      // RecLen below 100: nothing read
    ASSERT_TRUE(DecodeCharaFile(f, *t).ok());

    EXPECT_EQ(t->PetCount, 3);
    EXPECT_EQ(t->paramByte(1, Field::Weight), 101);
    EXPECT_EQ(t->imageByte(1, 0), 0xAA);
    EXPECT_EQ(t->imageByte(2, 2), 0x55);
    EXPECT_EQ(t->imageByte(2, 3), 0xAA);
    EXPECT_EQ(t->paramByte(3, Field::Weight), 103);
    // Lowering the count from 10 to 3 does not clear the rows above it.
    for (int p = 4; p <= 10; ++p)
        EXPECT_EQ(t->paramByte(p, Field::Weight), p);
}

TEST(DecodeCharaFile, NextRecordFollowsTheBytesActuallyRead) {
    // Pet 1 announces a 1-byte stream but its literal holds 4 bytes; the
    // reader takes the whole segment, and pet 2 starts right after it.
    Bytes f = header(2);
    // The record really takes 105 bytes, so pet 2 begins at byte 110 of the file. A reader that
    // stepped by RecLen would look for it at byte 106, inside the literal.
    appendRecord(f, 1, {3, 9, 8, 7, 6}, 101);
    appendRecord(f, 2, {});
    auto t = makeStartupTable();
    ASSERT_TRUE(DecodeCharaFile(f, *t).ok());
    EXPECT_EQ(t->imageByte(1, 3), 6);
    EXPECT_EQ(t->paramByte(2, Field::Weight), 2);
}

TEST(DecodeCharaFile, DamagedFilesChangeNothing) {
    Bytes good = header(2);
    appendRecord(good, 1, {255, 0});
    appendRecord(good, 2, {255, 0});

    Bytes overflow = header(1);
    // Three runs of 130 make 390 bytes; the third one crosses the end of the 324-byte image.
    appendRecord(overflow, 1, {255, 0, 255, 0, 255, 0});
    // No records follow this header. Expecting TooManyPets rather than ShortParams means the count
    // must be judged before the first record is read.
    Bytes tooMany = header(501);
    Bytes highCount = header(0x8001);
    Bytes noImage = good;
    noImage.pop_back();

    struct Case {
        const char* what;
        Bytes file;
        Flaw flaw;
        int pet; // the pet the error names; 0 for the header
    };
    // The good file is 5 + 102 + 102 bytes. Cutting it at 5 + 102 + 50 leaves pet 2 half of its
    // parameters, and dropping the last byte leaves its run code without a value.
    const Case cases[] = {
        {"empty", {}, Flaw::ShortHeader, 0},
        {"header cut", Bytes(good.begin(), good.begin() + 4), Flaw::ShortHeader, 0},
        {"no pets", header(0), Flaw::NoPets, 0},
        {"501 pets", tooMany, Flaw::TooManyPets, 0},
        {"count with high bit", highCount, Flaw::TooManyPets, 0},
        {"second record cut in its parameters", Bytes(good.begin(), good.begin() + 5 + 102 + 50),
         Flaw::ShortParams, 2},
        {"stream cut", noImage, Flaw::ShortImage, 2},
        {"stream beyond 324 bytes", overflow, Flaw::ImageOverflow, 1},
        {"count above the records", header(3), Flaw::ShortParams, 1},
    };
    for (const Case& c : cases) {
        auto t = makeStartupTable();
        t->PetCount = 4;
        t->CurPet = 2;
        // These values differ from what the files hold. Where only pet 2 is damaged, a decoder
        // that stored pet 1 before checking the rest would turn the 77 into 1 and be caught below.
        t->setParamByte(1, Field::Weight, 77);
        t->PetImage[1].fill(0xCC);
        const auto before = std::make_unique<PetTable>(*t);
        const Result<void> decoded = DecodeCharaFile(c.file, *t);
        ASSERT_FALSE(decoded.ok()) << c.what;
        EXPECT_EQ(decoded.error().kind, ErrorKind::Damaged) << c.what;
        EXPECT_EQ(decoded.error().flaw, c.flaw) << c.what;
        EXPECT_EQ(decoded.error().pet, c.pet) << c.what;
        EXPECT_EQ(t->PetCount, 4) << c.what;
        EXPECT_EQ(t->CurPet, 2) << c.what;
        EXPECT_TRUE(t->PetParam == before->PetParam && t->PetImage == before->PetImage) << c.what;
    }
}
