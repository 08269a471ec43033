// A table as JSON: a bad value is refused with the path to it, so that a
// person can find it in a file of thousands of lines.

#include "io/json_codec.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace mokorin;

// Each text is well-formed JSON with one thing wrong in it, and the error is compared field by
// field. The path counts array positions from 0 and not pet numbers: pet 2 given twice is reported
// at pets[1].number, with the pet's number in a field of its own.
TEST(ApplyJson, ABadValueNamesItsPath) {
    struct Case {
        const char* what;
        const char* json;
        Flaw flaw;
        const char* path;
        // What this holds depends on the flaw: the highest number allowed (255 for a byte field),
        // or the length or entry count expected (3 conditions, 16 rows). It is 0 where neither
        // applies.
        std::int64_t limit;
        int pet = 0;
    };
    // The upper bound for a pet's number is the file's own petCount, so 3 is refused with a limit
    // of 2. The null entries stand before the bad ones on purpose: they are passed over without an
    // error but still take up an index, which is why the path says [1].
    const Case cases[] = {
        {"no petCount", R"({})", Flaw::NotInteger, "petCount", MaxPet},
        {"pets not an array", R"({"petCount": 1, "pets": {}})", Flaw::NotArray, "pets", 0},
        {"pet not an object", R"({"petCount": 1, "pets": [1]})", Flaw::NotObject, "pets[0]", 0},
        {"number above count", R"({"petCount": 2, "pets": [{"number": 3}]})", Flaw::NotInteger,
         "pets[0].number", 2},
        {"pet twice", R"({"petCount": 2, "pets": [{"number": 2}, {"number": 2}]})",
         Flaw::RepeatedPet, "pets[1].number", 0, 2},
        {"short param", R"({"petCount": 1, "pets": [{"number": 1, "param": "00"}]})", Flaw::NotHex,
         "pets[0].param", 200},
        {"byte field", R"({"petCount": 1, "pets": [{"number": 1, "fields": {"Weight": 256}}]})",
         Flaw::NotInteger, "pets[0].fields.Weight", 255},
        {"condition field",
         R"({"petCount": 1, "pets": [{"number": 1, "fields": {"ShinkaCond": [null, {"Unchi": -1}]}}]})",
         Flaw::NotInteger, "pets[0].fields.ShinkaCond[1].Unchi", 255},
        {"four conditions",
         R"({"petCount": 1, "pets": [{"number": 1, "fields": {"ShinkaCond": [{}, {}, {}, {}]}}]})",
         Flaw::NotArray, "pets[0].fields.ShinkaCond", 3},
        {"life-stone slot",
         R"({"petCount": 1, "pets": [{"number": 1, "fields": {"LSUse": [1, 65536]}}]})",
         Flaw::NotInteger, "pets[0].fields.LSUse[1]", 0xFFFF},
        {"frame of one row", R"({"petCount": 1, "pets": [{"number": 1, "frames": [null, ["."]]}]})",
         Flaw::NotFrame, "pets[0].frames[1]", 16},
        {"frame row with another character",
         R"({"petCount": 1, "pets": [{"number": 1, "frames": [[)"
         R"("................", "...............x", "................", "................",)"
         R"("................", "................", "................", "................",)"
         R"("................", "................", "................", "................",)"
         R"("................", "................", "................", "................"]]}]})",
         Flaw::NotFrameRow, "pets[0].frames[0][1]", 16},
    };
    for (const Case& c : cases) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(c.json));
        // A typing slip in a case's text gives a null document, which stops the test here and is
        // not mistaken for a refusal by applyJson.
        ASSERT_TRUE(doc.isObject()) << c.what;
        // A fresh table for each case, so nothing an earlier case managed to apply can influence
        // the next.
        auto table = makeStartupTable();
        const Result<void> applied = applyJson(doc.object(), *table);
        ASSERT_FALSE(applied.ok()) << c.what;
        const Error& e = applied.error();
        EXPECT_EQ(e.kind, ErrorKind::BadJson) << c.what;
        EXPECT_EQ(e.flaw, c.flaw) << c.what;
        EXPECT_EQ(e.detail, c.path) << c.what;
        EXPECT_EQ(e.limit, c.limit) << c.what;
        EXPECT_EQ(e.pet, c.pet) << c.what;
    }
}
