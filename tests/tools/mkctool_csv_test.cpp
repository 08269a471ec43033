// mkctool table and table-import: a 500-pet file out as CSV or TSV and back
// byte for byte, one edited cell landing in its bytes only, and every table
// that does not fit refused with its line and column, writing nothing.

#include "mkctool_test_support.h"

#include "io/chara_file_io.h"

#include <QDir>

#include <set>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Every byte random (most values outside their lists), but for pet 1, whose
// values the refusals below are measured against.
class MkcTables : public MkcTool {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        table = randomTable(4180);
        // A cell may keep a value outside its list when the pet already holds it, so the refusals
        // need known values here. Had the random byte for GetupHour been 24, the table asking for
        // 24 would be accepted instead of refused.
        table->setParamByte(1, Field::Weight, 20);
        table->setParamByte(1, Field::GetupHour, 7);
        table->setParamWord(1, condField(0, Cond::ShinkaPet), 0);
        table->setParamWord(1, lsUseField(0), 1);
        pets = path("pets.MKC");
        ASSERT_TRUE(WriteCharaFile(pets, *table).ok());
        // Taken from the disk, so later comparisons are against what the tool itself was given.
        original = readFile(pets);
    }

    // Runs the table command on pets.MKC and returns its standard output. Anything on stderr fails
    // the test, even with exit status 0.
    QByteArray tableOut(const QStringList& options = {}) {
        const ToolResult r = runTool(QStringList{QStringLiteral("table"), pets} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return r.out;
    }

    // Sorted by name, so two listings of the same folder compare equal.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Where each pet's parameter block starts in the file, from the record
    // lengths the file itself holds.
    std::vector<int> recordStarts() const {
        // Indexed by pet number from 1; entry 0 stays unused.
        std::vector<int> starts(MaxPet + 1, 0);
        int at = 5;
        for (int p = 1; p <= MaxPet; ++p) {
            starts[static_cast<std::size_t>(p)] = at;
            // The length is a little-endian word at the start of the record and covers the whole
            // record, so adding it leads to the next one: bytes 2C 01 give 0x2C | 0x01 << 8 = 300.
            // Without the casts a byte of 0x80 or more could turn negative where char is signed
            // and spoil the sum.
            at += static_cast<std::uint8_t>(original[at]) |
                  (static_cast<std::uint8_t>(original[at + 1]) << 8);
        }
        return starts;
    }

    std::unique_ptr<PetTable> table;
    QString pets;
    QByteArray original;
};

} // namespace

TEST_F(MkcTables, TableThenImportGivesTheFileBackByteForByte) {
    const QByteArray csv = tableOut();
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_EQ(lines.size(), MaxPet + 2); // the header, the pets, nothing after the last "\n"
    EXPECT_TRUE(lines[0].startsWith("pet,PetNo,Weight,GetupHour,"));
    EXPECT_TRUE(lines[0].contains(",Nouryoku,ShinkaCond.1.ShinkaPet,ShinkaCond.1.CondFlags,"));
    EXPECT_TRUE(lines[0].endsWith(",ShinkaCond.3.Unchi,LSUse.1,LSUse.2,LSUse.3,LSShinka.1,"
                                  "LSShinka.2,LSShinka.3"));
    // The record length is left out of the table; the import refuses a column of that name.
    EXPECT_FALSE(lines[0].contains("RecLen"));
    EXPECT_TRUE(lines[1].startsWith("1,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[500].startsWith("500,")) << lines[500].toStdString();
    EXPECT_TRUE(lines[501].isEmpty());
    const QByteArray tsv = tableOut({QStringLiteral("--tsv")});
    // The cells are whole numbers and the names hold no comma or tab, so swapping the separators
    // is enough to turn one form into the other.
    QByteArray commas = tsv;
    EXPECT_TRUE(commas.replace('\t', ',') == csv);

    struct Case {
        const char* what;
        QByteArray text;
    };
    const Case cases[] = {
        {"CSV", csv},
        {"TSV", tsv},
        {"CSV with a byte order mark and CRLF",
         "\xEF\xBB\xBF" + QByteArray(csv).replace("\n", "\r\n")},
    };
    // The import runs in place and must leave the file as it was, so each case starts from the
    // same bytes. Most cells hold values outside their lists, and they pass because they equal
    // what the pet already has.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("pets.table"), c.text);
        const ToolResult in = runTool({QStringLiteral("table-import"), pets, path("pets.table")});
        ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
        EXPECT_TRUE(in.out.isEmpty());
        EXPECT_TRUE(in.err.isEmpty()) << in.err.toStdString();
        EXPECT_TRUE(readFile(pets) == original);
    }
}

TEST_F(MkcTables, OneChangedCellChangesOnlyItsBytes) {
    // Worked out from the original file; the edits change no length, so the same starts hold for
    // the output.
    const std::vector<int> starts = recordStarts();
    struct Case {
        const char* column;
        int pet;
        int offset; // in the parameter block
        int width;
    };
    // The column names count conditions and life stones from 1, the field helpers from 0:
    // ShinkaCond.2 is condField(1, ...) and LSUse.3 is lsUseField(2). The pets include the last
    // one, 500, and the one before it, where an error in walking the records would have added up.
    const Case cases[] = {
        {"Weight", 250, Field::Weight, 1},
        {"PetNo", 3, Field::PetNo, 2},
        {"ShinkaCond.2.Chinou", 17, condField(1, Cond::Chinou), 1},
        {"ShinkaCond.3.ShinkaPet", 500, condField(2, Cond::ShinkaPet), 2},
        {"LSUse.3", 499, lsUseField(2), 2},
        {"LSShinka.1", 2, lsShinkaField(0), 2},
    };
    const QString out = path("out.MKC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int old =
            c.width == 2 ? table->paramWord(c.pet, c.offset) : table->paramByte(c.pet, c.offset);
        // A value in every list, not the one held.
        const int v = c.width == 2 ? (old == 257 ? 258 : 257) : (old == 1 ? 2 : 1);
        // Only that cell, the pet column last: any subset, any order.
        writeFile(path("one.csv"),
                  QStringLiteral("%1,pet\n%2,%3\n").arg(c.column).arg(v).arg(c.pet).toUtf8());
        // Writing to a separate file leaves pets.MKC as it was, so no case sees the edit of an
        // earlier one.
        const ToolResult r = runTool(
            {QStringLiteral("table-import"), pets, path("one.csv"), QStringLiteral("-o"), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(readFile(pets) == original) << "-o changed the input";

        const QByteArray changed = readFile(out);
        // Must stop the test when the sizes differ, as the loop below indexes both arrays by the
        // original's length.
        ASSERT_EQ(changed.size(), original.size());
        std::set<int> at;
        for (int i = 0; i < original.size(); ++i) {
            if (changed[i] != original[i]) {
                at.insert(i);
            }
        }
        const int first = starts[static_cast<std::size_t>(c.pet)] + c.offset;
        std::set<int> expected;
        for (int b = 0; b < c.width; ++b) {
            // A word is stored low byte first, and a byte that already has the new value does not
            // count as changed. Going from 257 (01 01) to 258 (02 01) touches the first byte and
            // leaves the second.
            if (static_cast<std::uint8_t>(original[first + b]) != ((v >> (8 * b)) & 0xFF)) {
                expected.insert(first + b);
            }
        }
        // The new value differs from the one held, so at least one byte has to change; an empty
        // set would mean that first does not point at the cell.
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(at, expected);
    }
}

TEST_F(MkcTables, ATableThatDoesNotFitIsRefusedWhole) {
    // Taken before bad.csv exists, which is why that name is removed from the later listings.
    const QStringList before = files();
    struct Case {
        const char* what;
        const char* table;
        const char* message; // after "mkctool: TABLE: "
    };
    const Case cases[] = {
        {"unknown column", "pet,Weight,Wieght\n1,20,3\n",
         "1 行目、列「Wieght」: この名前の項目はありません。"},
        {"the record length is no column", "pet,RecLen\n1,3\n",
         "1 行目、列「RecLen」: この名前の項目はありません。"},
        {"a column twice", "pet,Weight,Weight\n1,20,20\n",
         "1 行目、列「Weight」: 同じ名前の列がすでにあります。"},
        {"no pet column", "Weight,GetupHour\n20,7\n",
         "1 行目: 見出しの行に列「pet」（ペットの番号）がありません。"},
        {"empty table", "", "1 行目: 見出しの行に列「pet」（ペットの番号）がありません。"},
        {"not a whole number", "pet,Weight\n1,21\n2,2.5\n",
         "3 行目、列「Weight」: 整数ではありません。0〜255 の整数でなければなりません。"},
        {"a space around the number", "pet,Weight\n1, 21\n",
         "2 行目、列「Weight」: 整数ではありません。0〜255 の整数でなければなりません。"},
        {"empty cell", "pet,GetupHour\n1,\n",
         "2 行目、列「GetupHour」: 空欄です。0〜23 の整数でなければなりません。"},
        {"above a list", "pet,GetupHour\n1,24\n",
         "2 行目、列「GetupHour」: 24 は範囲外です。0〜23 の整数か、今の値でなければなりません。"},
        {"above a byte", "pet,Weight\n1,256\n",
         "2 行目、列「Weight」: 256 は範囲外です。0〜255 の整数か、今の値でなければなりません。"},
        {"negative", "pet,Weight\n1,-1\n",
         "2 行目、列「Weight」: -1 は範囲外です。0〜255 の整数か、今の値でなければなりません。"},
        {"evolution past the count", "pet,ShinkaCond.1.ShinkaPet\n1,501\n",
         "2 行目、列「ShinkaCond.1.ShinkaPet」: 501 は範囲外です。0〜500 の整数か、今の値"
         "でなければなりません。"},
        {"no life stone", "pet,LSUse.1\n1,0\n",
         "2 行目、列「LSUse.1」: ペット 0 はいません（ペットは 500 匹です）。"},
        {"pet past the count", "pet,Weight\n501,20\n",
         "2 行目、列「pet」: ペット 501 はいません（ペットは 500 匹です）。"},
        {"pet 0", "Weight,pet\n20,0\n",
         "2 行目、列「pet」: ペット 0 はいません（ペットは 500 匹です）。"},
        {"pet not a number", "pet,Weight\n一,20\n",
         "2 行目、列「pet」: 整数ではありません。1〜500 の整数でなければなりません。"},
        {"pet twice", "pet,Weight\n1,20\n2,3\n\"1\",21\n",
         "4 行目: ペット 1 は 2 行目にもあります。"},
        {"a row too long", "pet,Weight\n1,20,3\n",
         "2 行目: 欄が 3 個あります。見出しの行と同じ 2 個でなければなりません。"},
        {"quote never closed", "pet,Weight\n1,21\n2,\"3\n4,5\n",
         "3 行目: 「\"」の置き方が正しくありません（閉じていないか、欄の途中にあります）。"},
        {"quote inside a cell", "pet,Weight\n1,2\"1\n",
         "2 行目: 「\"」の置き方が正しくありません（閉じていないか、欄の途中にあります）。"},
        {"lines counted past blank lines", "pet,Weight\n\n\"2\",21\r\n\r\n1,300\n",
         "5 行目、列「Weight」: 300 は範囲外です。0〜255 の整数か、今の値でなければなりません。"},
        {"tab-separated", "pet\tWeight\n1\t20\n2\tx\n",
         "3 行目、列「Weight」: 整数ではありません。0〜255 の整数でなければなりません。"},
    };
    const QString tablePath = path("bad.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(tablePath, QByteArray(c.table));
        // Without -o the import would write to pets.MKC itself, so a refusal that came too late
        // would show in that file.
        const ToolResult r = runTool({QStringLiteral("table-import"), pets, tablePath});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        // Compares the whole of stderr, so a second message or a different line or column fails
        // too.
        EXPECT_EQ(QString::fromUtf8(r.err),
                  QStringLiteral("mkctool: %1: %2\n").arg(tablePath, QString::fromUtf8(c.message)));
        EXPECT_TRUE(readFile(pets) == original);
        QStringList now = files();
        now.removeOne(QStringLiteral("bad.csv"));
        EXPECT_EQ(now, before);
    }
}

TEST_F(MkcTables, ArgumentsAndUnreadableTables) {
    const QString import = QStringLiteral("table-import");
    // Status 2 stands for a wrong command line, 1 for a file that cannot be read. The --tsv case
    // names a table that does not exist and still expects 2, so the options have to be checked
    // before the table is opened.
    const Refusal cases[] = {
        {"no TABLE", {import, pets}, 2, QStringLiteral("table-import の引数は FILE TABLE です")},
        {"--tsv on table-import",
         {import, pets, path("none.csv"), QStringLiteral("--tsv")},
         2,
         QStringLiteral("--tsv は table-import では使えません")},
        {"-o on table",
         {QStringLiteral("table"), pets, QStringLiteral("-o"), path("x")},
         2,
         QStringLiteral("-o は table では使えません")},
        {"missing TABLE",
         {import, pets, path("none.csv")},
         1,
         QStringLiteral("none.csv を読み込めません: ファイルを開けません")},
        {"missing FILE",
         {QStringLiteral("table"), path("none.MKC")},
         1,
         QStringLiteral("none.MKC を読み込めません: ファイルを開けません")},
    };
    for (const Refusal& c : cases) {
        expectRefused(c);
        EXPECT_TRUE(readFile(pets) == original) << c.what;
    }
}
