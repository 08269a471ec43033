// mkctool merge: pets carried from one file into another, all or nothing.

#include "mkctool_test_support.h"
#include "support/pet_tables.h"

#include "data/field_map.h"
#include "data/frame_pixels.h"
#include "io/chara_file_io.h"

using namespace mokorin;
using namespace mokorin::test;

namespace {

// `count` pets weighing 100 + their number; pet 2 evolves into pet 3.
std::unique_ptr<PetTable> source(int count) {
    // The count must be at least 3, because pet 2 and the pet 3 it refers to both have to exist in
    // the table.
    auto t = cleanTable(count);
    for (int p = 1; p <= count; ++p) {
        // The sum has to fit in one byte, which holds up to pet 155; source(6) gives 101 to 106. A
        // weight read back after a merge thus tells which source pet it came from.
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(100 + p));
    }
    t->setParamWord(2, condField(0, Cond::ShinkaPet), 3);
    return t;
}

// A failed load is reported with EXPECT because ASSERT can only be used in a function returning
// void. The caller still gets a table and goes on with its own checks.
std::unique_ptr<PetTable> load(const QString& path) {
    auto t = makeStartupTable();
    EXPECT_TRUE(LoadCharaFile(path, *t)) << path.toStdString();
    return t;
}

} // namespace

// The cases carry source pets 2 and 3 into a file of four. With --at 2 they replace pets 2 and 3
// and the count stays 4; with --append they become pets 5 and 6.
TEST_F(MkcTool, MergeCarriesPetsOverOrAfterTheLastAndRemapsTheirReferences) {
    writeFile(path("src.MKC"), encode(*source(6)));
    struct Case {
        const char* what;
        QStringList where;
        int first;
        int count;
        // Source pet 2 refers to pet 3. When appended, that pet becomes 6 and the reference
        // follows it; --refs keep leaves the 3, which then means DST's own pet 3, and --refs=clear
        // makes it 0.
        int target; // pet 2's evolution, as carried
    };
    const QString merge = QStringLiteral("merge");
    const Case cases[] = {
        {"over", {QStringLiteral("--at"), QStringLiteral("2")}, 2, 4, 3},
        {"appended", {QStringLiteral("--append")}, 5, 6, 6},
        {"kept",
         {QStringLiteral("--append"), QStringLiteral("--refs"), QStringLiteral("keep")},
         5,
         6,
         3},
        {"cleared", {QStringLiteral("--append"), QStringLiteral("--refs=clear")}, 5, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without -o the merge writes into DST itself, so DST is made anew for each case.
        // Otherwise "kept" would start from the six pets left by "appended" and end with eight.
        writeFile(path("dst.MKC"), encode(*cleanTable(4)));
        const ToolResult r = runTool(QStringList{merge, path("dst.MKC"), path("src.MKC"),
                                                 QStringLiteral("--pets"), QStringLiteral("2-3")} +
                                     c.where);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        auto merged = load(path("dst.MKC"));
        EXPECT_EQ(merged->PetCount, c.count);
        // 102 and 103 are the weights of source pets 2 and 3, so both arrived and kept their
        // order.
        EXPECT_EQ(merged->paramByte(c.first, Field::Weight), 102);
        EXPECT_EQ(merged->paramByte(c.first + 1, Field::Weight), 103);
        EXPECT_EQ(merged->paramWord(c.first, condField(0, Cond::ShinkaPet)), c.target);
        // A carried pet takes the number of its new place: when appended, source pet 2 must call
        // itself 5.
        EXPECT_EQ(merged->paramWord(c.first, Field::PetNo), c.first);
        // Source pet 1 weighs 101, so a 0 here is still DST's own pet.
        EXPECT_EQ(merged->paramByte(1, Field::Weight), 0) << "pet 1 untouched";
    }
    // -o leaves DST as it was.
    writeFile(path("dst.MKC"), encode(*cleanTable(4)));
    const QByteArray before = readFile(path("dst.MKC"));
    // The list picks single pets this time. Two of them join the four of DST, so out.MKC must hold
    // six.
    ASSERT_EQ(runTool({merge, path("dst.MKC"), path("src.MKC"), QStringLiteral("--pets=1,4"),
                       QStringLiteral("--append"), QStringLiteral("-o"), path("out.MKC")})
                  .exitCode,
              0);
    EXPECT_EQ(readFile(path("dst.MKC")), before);
    EXPECT_EQ(load(path("out.MKC"))->PetCount, 6);
}

TEST_F(MkcTool, MergeRefusesAndWritesNothing) {
    writeFile(path("src.MKC"), encode(*source(6)));
    writeFile(path("dst.MKC"), encode(*cleanTable(4)));
    // One pet below the limit of 500: appending two would make 501, the number the message has to
    // give.
    writeFile(path("full.MKC"), encode(*cleanTable(499)));
    // The length is passed because the bytes end in a NUL; without it QByteArray would stop there
    // and hold four bytes, not five.
    writeFile(path("short.MKC"), QByteArray("MKC\x02\x00", 5));
    const QByteArray dst = readFile(path("dst.MKC"));
    const QByteArray full = readFile(path("full.MKC"));
    const QString merge = QStringLiteral("merge");
    const QString pets = QStringLiteral("--pets");
    const QString append = QStringLiteral("--append");
    // Exit code 1 is for pets or files that cannot be merged as asked, 2 for options that are
    // missing, contradict each other or have an unknown choice. The last member is a piece of text
    // the error must contain.
    const Refusal cases[] = {
        {"a pet outside SRC",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "5-7", append},
         1,
         QStringLiteral("ペット 7 はありません")},
        {"overlapping ranges",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "1-3,3", append},
         1,
         QStringLiteral("ペット 3 が二度")},
        {"not a list",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "1-x", append},
         1,
         QStringLiteral("「1-x」")},
        {"above 500",
         {merge, path("full.MKC"), path("src.MKC"), pets, "1-2", append},
         1,
         QStringLiteral("501 匹")},
        {"past the last pet",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "1", QStringLiteral("--at"), "9"},
         1,
         QStringLiteral("ペット 9 の位置")},
        {"a damaged SRC",
         {merge, path("dst.MKC"), path("short.MKC"), pets, "1", append},
         1,
         path("short.MKC")},
        {"a missing DST",
         {merge, path("none.MKC"), path("src.MKC"), pets, "1", append},
         1,
         path("none.MKC")},
        {"no pets", {merge, path("dst.MKC"), path("src.MKC"), append}, 2, QStringLiteral("--pets")},
        {"both places",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "1", append, QStringLiteral("--at"), "2"},
         2,
         QStringLiteral("--at N か --append")},
        {"an unknown choice",
         {merge, path("dst.MKC"), path("src.MKC"), pets, "1", append, QStringLiteral("--refs"),
          "all"},
         2,
         QStringLiteral("remap")},
    };
    for (const Refusal& c : cases) {
        expectRefused(c);
        // Both possible destinations are compared after each case, so a refusal that had already
        // written part of its work would show up under that case's name.
        EXPECT_EQ(readFile(path("dst.MKC")), dst) << c.what;
        EXPECT_EQ(readFile(path("full.MKC")), full) << c.what;
    }
}
