// mkctool check, diff and graph on small files, as a script would run them.

#include "mkctool_test_support.h"
#include "support/pet_tables.h"

#include "data/frame_pixels.h"
#include "io/chara_file_io.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>
#include <set>
#include <utility>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The tool writes UTF-8, so its bytes are decoded before they are compared with Japanese text.
QString text(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

// Condition `entry` of `pet` asks "知能50以上・体重10〜40".
void askWisdomAndWeight(PetTable& t, int pet, int entry) {
    t.setParamByte(pet, condField(entry, Cond::CondFlags), 0xFC); // "at least", "between"
    // The lower bound stays 0, so the range 0 to 255 takes in every byte value. It tests nothing
    // and is absent from the label the graph tests expect.
    t.setParamByte(pet, condField(entry, Cond::OnakaMax), 255);
    t.setParamByte(pet, condField(entry, Cond::Chinou), 50);
    t.setParamByte(pet, condField(entry, Cond::WeightMin), 10);
    t.setParamByte(pet, condField(entry, Cond::WeightMax), 40);
}

using Pair = std::pair<int, int>;

// The (from, to) of each edge of a DOT graph, in the order written.
std::vector<Pair> dotEdges(const QString& dot) {
    // With MultilineOption the ^ matches at the start of every line, not just of the whole text. A
    // node line such as "    1 [label=" has no arrow and is passed over.
    static const QRegularExpression edge(QStringLiteral("^    (\\d+) -> (\\d+) \\["),
                                         QRegularExpression::MultilineOption);
    // A vector keeps repeats, so an edge written twice can be noticed by the size of the list.
    std::vector<Pair> pairs;
    for (auto it = edge.globalMatch(dot); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pairs.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return pairs;
}

// Five hundred pets, each with three evolutions and three life stones, many
// of them to the same pet; `pairs` gets every distinct (from, to).
std::unique_ptr<PetTable> fiveHundredPets(std::set<Pair>& pairs) {
    constexpr int Count = 500;
    auto t = cleanTable(Count);
    for (int p = 1; p <= Count; ++p) {
        // The remainder plus 1 stays within 1 to 500. Pet 1 gets conditions to 2, 8 and 14 and
        // stones to 2, 4 and 1: six entries but five distinct pairs. For pet 500 all six lead to
        // pet 1, which makes one pair.
        const int conditions[] = {p % Count + 1, p * 7 % Count + 1, p * 13 % Count + 1};
        const int stones[] = {p % Count + 1, p * 3 % Count + 1, 1};
        for (int k = 0; k < 3; ++k) {
            t->setParamWord(p, condField(k, Cond::ShinkaPet), conditions[k]);
            t->setParamWord(p, lsShinkaField(k), stones[k]);
            // The set drops repeats by itself. It is only added to, so the caller has to pass an
            // empty one.
            pairs.insert({p, conditions[k]});
            pairs.insert({p, stones[k]});
        }
    }
    return t;
}

} // namespace

TEST_F(MkcTool, CheckReportsEachProblemAndAnswersLikeDiff) {
    auto clean = cleanTable(3);
    writeFile(path("clean.MKC"), encode(*clean));
    auto bad = cleanTable(3);
    // The file has three pets, so a reference to pet 4 leads nowhere.
    bad->setParamWord(2, condField(1, Cond::ShinkaPet), 4);
    // One above the last value of the list, which runs from 0 to 7.
    bad->setParamByte(2, condField(2, Cond::Unchi), 8);
    // This empties every frame of pet 3, yet one line is expected for it, because the rule looks
    // at frame 0.
    bad->PetImage[3] = {};
    writeFile(path("bad.MKC"), encode(*bad));
    writeFile(path("short.MKC"), QByteArray("MKC\x02\x00", 5));

    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
        bool stdoutEmpty;
    };
    const QString check = QStringLiteral("check");
    const QString json = QStringLiteral("--json");
    // The answer follows diff: 0 for nothing found, 1 for problems found, 2 when the check could
    // not be done. --json may stand before or after the file, and info does not accept it.
    const Case cases[] = {
        {"clean", {check, path("clean.MKC")}, 0, false},
        {"clean as JSON", {check, json, path("clean.MKC")}, 0, false},
        {"problems", {check, path("bad.MKC")}, 1, false},
        {"problems as JSON", {check, path("bad.MKC"), json}, 1, false},
        {"missing file", {check, path("none.MKC")}, 2, true},
        {"damaged file", {check, json, path("short.MKC")}, 2, true},
        {"no file", {check}, 2, true},
        {"two files", {check, path("clean.MKC"), path("bad.MKC")}, 2, true},
        {"--json elsewhere", {QStringLiteral("info"), json, path("clean.MKC")}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Results go to stdout and failures to stderr. A run that answers 2 must leave stdout
        // empty, so a script never reads half a report.
        EXPECT_EQ(r.out.isEmpty(), c.stdoutEmpty) << r.out.toStdString();
        EXPECT_EQ(r.err.isEmpty(), c.exitCode < 2) << r.err.toStdString();
    }

    const QStringList lines =
        text(runTool({check, path("bad.MKC")}).out).split(u'\n', Qt::SkipEmptyParts);
    // Three problems and the line with the total. ASSERT is needed because the loop below indexes
    // four lines.
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    // The text counts conditions from 1 while the code counts entries from 0: entry 1 is reported
    // as condition 2.
    const char* expected[] = {"ペット 2: 進化条件 2 の ShinkaPet が 4 です。ペットは 3 匹",
                              "ペット 2: 進化条件 3 の Unchi が 8 です。一覧にあるのは 0〜7",
                              "ペット 3: コマ 0（前向き）に点が一つもありません。", "問題: 3 件"};
    for (int i = 0; i < 4; ++i) {
        // Compared by its beginning, since a line may go on after the part that matters here.
        EXPECT_TRUE(lines[i].startsWith(QString::fromUtf8(expected[i]))) << lines[i].toStdString();
    }
    EXPECT_EQ(text(runTool({check, path("clean.MKC")}).out),
              QStringLiteral("問題はありません。\n"));
    EXPECT_EQ(QJsonDocument::fromJson(runTool({check, json, path("clean.MKC")}).out).array(),
              QJsonArray());
}

TEST_F(MkcTool, CheckJsonNamesFieldsAsTheDumpDoes) {
    auto t = cleanTable(2);
    // One above the highest hour, 23.
    t->setParamByte(1, Field::GetupHour, 24);
    // Both references point above the count of 2: one just past it, the other, 300, too large for
    // a single byte.
    t->setParamWord(2, condField(1, Cond::ShinkaPet), 3);
    t->setParamWord(2, lsShinkaField(2), 300);
    t->PetImage[1] = {};
    writeFile(path("pets.MKC"), encode(*t));

    const ToolResult r =
        runTool({QStringLiteral("check"), QStringLiteral("--json"), path("pets.MKC")});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    QJsonParseError error;
    const QJsonArray problems = QJsonDocument::fromJson(r.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // The same file is dumped so that each field name given by check can be looked up in it.
    const QJsonDocument dump =
        QJsonDocument::fromJson(runTool({QStringLiteral("dump"), path("pets.MKC")}).out);

    struct Row {
        int pet;
        const char* problem;
        const char* field; // nullptr for the frame
        int value;
        int max;
    };
    // The problems come pet by pet, and for pet 1 the field comes before the frame. The indexes in
    // the names count from 0, as in the dump.
    const Row rows[] = {
        {1, "valueOutsideList", "GetupHour", 24, 23},
        {1, "emptyFrontFrame", nullptr, 0, 0},
        {2, "referenceAboveCount", "ShinkaCond[1].ShinkaPet", 3, 2},
        {2, "referenceAboveCount", "LSShinka[2]", 300, 2},
    };
    // The loop reads rows[i] for each problem found, so the sizes have to agree before it starts.
    ASSERT_EQ(problems.size(), static_cast<qsizetype>(std::size(rows)));
    // "A[i].B" read out of the pet's fields in the dump.
    const QRegularExpression step(QStringLiteral("([A-Za-z]+)(?:\\[(\\d)\\])?"));
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const Row& row = rows[i];
        const QJsonObject p = problems[i].toObject();
        SCOPED_TRACE(testing::Message() << "problem " << i);
        EXPECT_EQ(p[u"pet"].toInt(), row.pet);
        EXPECT_EQ(p[u"problem"].toString(), QString::fromUtf8(row.problem));
        EXPECT_FALSE(p[u"text"].toString().isEmpty());
        if (!row.field) {
            // The front frame is slot 0, which is also what toInt() gives for a missing value.
            // With -1 as the default, a missing slot fails the check.
            EXPECT_EQ(p[u"slot"].toInt(-1), 0);
            EXPECT_FALSE(p.contains(u"field"));
            continue;
        }
        EXPECT_EQ(p[u"field"].toString(), QString::fromUtf8(row.field));
        EXPECT_EQ(p[u"value"].toInt(), row.value);
        EXPECT_EQ(p[u"max"].toInt(), row.max);
        // The dump's array starts at 0, so pet 2 is element 1.
        QJsonValue v = dump[u"pets"][row.pet - 1][u"fields"];
        // Walks down the dump one part at a time. For "ShinkaCond[1].ShinkaPet" it goes to the
        // list ShinkaCond, to its element 1 and then to ShinkaPet, where it must find the value 3.
        for (const QString& part : p[u"field"].toString().split(u'.')) {
            const QRegularExpressionMatch m = step.match(part);
            v = v[m.captured(1)];
            if (m.hasCaptured(2)) {
                v = v[m.captured(2).toInt()];
            }
        }
        // A path that leads nowhere gives -1, which no row expects.
        EXPECT_EQ(v.toInt(-1), row.value) << "the dump at " << row.field;
    }
}

TEST_F(MkcTool, DiffAnswersLikeDiff) {
    auto three = cleanTable(3);
    writeFile(path("a.MKC"), encode(*three));
    writeFile(path("same.MKC"), encode(*three));
    QByteArray otherMagic = encode(*three);
    // The file still has to load with other letters at its start: the case below expects 1, a
    // difference, and not 2, a failure.
    otherMagic.replace(0, 3, "XYZ");
    writeFile(path("magic.MKC"), otherMagic);
    auto two = cleanTable(2);
    writeFile(path("two.MKC"), encode(*two));
    writeFile(path("short.MKC"), QByteArray("MKC\x02\x00", 5));

    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    };
    const QString diff = QStringLiteral("diff");
    // 0 means equal, 1 different and 2 that no comparison was made. A bad file gives 2 whether it
    // comes first or second.
    const Case cases[] = {
        {"same", {diff, path("a.MKC"), path("same.MKC")}, 0},
        {"fewer pets", {diff, path("a.MKC"), path("two.MKC")}, 1},
        {"another magic", {diff, path("a.MKC"), path("magic.MKC")}, 1},
        {"second file missing", {diff, path("a.MKC"), path("none.MKC")}, 2},
        {"first file damaged", {diff, path("short.MKC"), path("a.MKC")}, 2},
        {"one file", {diff, path("a.MKC")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Even for two equal files something is printed; stdout stays empty only where the answer
        // is 2.
        EXPECT_EQ(r.out.isEmpty(), c.exitCode == 2) << r.out.toStdString();
        EXPECT_EQ(r.err.isEmpty(), c.exitCode < 2) << r.err.toStdString();
    }
}

TEST_F(MkcTool, DiffShowsFieldsFramesAndUnnamedBytesPetByPet) {
    auto a = cleanTable(3);
    auto b = cleanTable(2);
    // Each change below stands for one kind of difference: a plain field, a field inside a
    // condition, a byte without a name, the dots of a frame and a frame's header alone.
    b->setParamByte(1, Field::Weight, 40);
    b->setParamWord(1, condField(2, Cond::ShinkaPet), 2);
    b->setParamByte(1, 60, 0xAB);
    // The first and last dots of row 2, so the row must read "#..............#" with the fourteen
    // between them blank.
    setFramePixel(b->PetImage[1], 3, 0, 2, true);
    setFramePixel(b->PetImage[1], 3, 15, 2, true);
    // Setting bytes 0 and 2 of the header to 16 gives 16,0,16,0. No dot of frame 5 changes, so the
    // header alone is reported.
    b->setImageByte(2, frameOffset(5), 16);
    b->setImageByte(2, frameOffset(5) + 2, 16);
    writeFile(path("a.MKC"), encode(*a));
    writeFile(path("b.MKC"), encode(*b));

    const ToolResult r = runTool({QStringLiteral("diff"), path("a.MKC"), path("b.MKC")});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    // Empty lines are kept, so an index in this list is the line's real position in the output.
    const QStringList lines = text(r.out).split(u'\n');
    // Gives -1 for a line that is not there, which then fails the comparisons of order below.
    const auto at = [&](const QString& line) { return lines.indexOf(line); };
    const qsizetype count =
        at(QStringLiteral("ペットの数: 3 → 2（ペット 3 は %1 にだけあります）").arg(path("a.MKC")));
    const qsizetype pet1 = at(QStringLiteral("ペット 1:"));
    const qsizetype weight = at(QStringLiteral("  Weight: 0 → 40"));
    const qsizetype target = at(QStringLiteral("  進化条件 3 の ShinkaPet: 0 → 2"));
    const qsizetype unnamed = at(QStringLiteral("  名前のないバイト 60: 0x00 → 0xab"));
    const qsizetype frame = at(QStringLiteral("  コマ 3（笑い）:"));
    const qsizetype pet2 = at(QStringLiteral("ペット 2:"));
    const qsizetype header =
        at(QStringLiteral("  コマ 5（眠り_2）: 幅と高さだけ 0,0,0,0 → 16,0,16,0"));
    EXPECT_EQ(count, 0) << r.out.toStdString();
    // The lines must come in this order: fields, then unnamed bytes, then frames, pet after pet.
    // Pet 2 has to start more than 16 lines after the frame's title, which leaves room for its
    // rows.
    EXPECT_TRUE(pet1 > count && weight > pet1 && target > weight && unnamed > target &&
                frame > unnamed && pet2 > frame + 16 && header > pet2)
        << r.out.toStdString();
    // Without this, a missing title (-1) would make the loop compare lines from the top of the
    // output.
    ASSERT_GT(frame, 0);
    // Sixteen rows, before and after side by side, changed rows marked.
    for (int y = 0; y < FrameSide; ++y) {
        const QString blank(FrameSide, u'.');
        // Only row 2 differs, so it alone ends in a star; the other rows show the same blank row
        // twice.
        const QString expected = y == 2 ? QStringLiteral("    %1  #..............#  *").arg(blank)
                                        : QStringLiteral("    %1  %1").arg(blank);
        EXPECT_EQ(lines.value(frame + 1 + y), expected) << "row " << y;
    }

    // The same differences as JSON, one object each, with the same answer.
    const ToolResult j =
        runTool({QStringLiteral("diff"), QStringLiteral("--json"), path("a.MKC"), path("b.MKC")});
    ASSERT_EQ(j.exitCode, 1) << j.err.toStdString();
    const QJsonArray found = QJsonDocument::fromJson(j.out).array();
    QStringList seen;
    for (const QJsonValue v : found) {
        const QJsonObject o = v.toObject();
        // Each object becomes one line of text so that the whole list can be compared at once. A
        // missing pet shows as 0 and a missing slot as -1, hence "field 1 Weight-1 0→40" for a
        // field and "petCount 0 -1 3→2" for the file.
        QString key = o[u"what"].toString() + u' ' + QString::number(o[u"pet"].toInt()) + u' ' +
                      o[u"field"].toString() + QString::number(o[u"slot"].toInt(-1)) + u' ';
        // A frame gives its rows as arrays, and row 2 of the second file stands for it, being the
        // row the test edited. Other differences give their two values.
        key += o[u"a"].isArray() ? o[u"b"].toArray()[2].toString()
                                 : QStringLiteral("%1→%2").arg(o[u"a"].toVariant().toString(),
                                                               o[u"b"].toVariant().toString());
        // The header appears only where it differs: frame 5 of pet 2 has it, frame 3 of pet 1 does
        // not.
        if (o.contains(u"headerB")) {
            key += QStringLiteral(" header %1").arg(o[u"headerB"].toArray()[0].toInt());
        }
        seen << key;
    }
    const QString blank(FrameSide, u'.');
    // The record length follows the frames' packing, in both forms.
    EXPECT_TRUE(lines.contains(QStringLiteral("  RecLen: 110 → 116")));
    // The JSON uses the dump's names and plain numbers, so the byte shown as 0xab in the text is
    // 171 here.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("petCount 0 -1 3→2"),
                                 QStringLiteral("field 1 RecLen-1 110→116"),
                                 QStringLiteral("field 1 Weight-1 0→40"),
                                 QStringLiteral("field 1 ShinkaCond[2].ShinkaPet-1 0→2"),
                                 QStringLiteral("byte 1 -1 0→171"),
                                 QStringLiteral("frame 1 3 #..............#"),
                                 QStringLiteral("field 2 RecLen-1 110→116"),
                                 QStringLiteral("frame 2 5 %1 header 16").arg(blank)}))
        << j.out.toStdString();
}

TEST_F(MkcTool, GraphIsDotWithCyclesAndMissingTargetsInRed) {
    auto t = cleanTable(5);
    for (int p = 1; p <= 5; ++p) {
        for (int s = 0; s < LifeStoneSlots; ++s) {
            // The clean table's stones all lead to pet 1. They are cleared so that the edges set
            // up below are the only ones in the graph.
            t->setParamWord(p, lsShinkaField(s), 0);
        }
    }
    // 1 ⇄ 2 (a cycle), 2 → 9 by stone 4 (no such pet), 3 → 5 once.
    t->setParamWord(1, condField(0, Cond::ShinkaPet), 2);
    // Gives the condition something to ask, which becomes the label of the edge 1 -> 2.
    askWisdomAndWeight(*t, 1, 0);
    t->setParamWord(2, condField(2, Cond::ShinkaPet), 1);
    // A stone edge needs two fields of the same slot: the stone that is used and the pet it leads
    // to.
    t->setParamWord(2, lsUseField(1), 4);
    t->setParamWord(2, lsShinkaField(1), 9);
    t->setParamWord(3, lsUseField(0), 1);
    t->setParamWord(3, lsShinkaField(0), 5);
    writeFile(path("pets.MKC"), encode(*t));

    const ToolResult all = runTool({QStringLiteral("graph"), path("pets.MKC")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QString dot = text(all.out);
    EXPECT_TRUE(dot.startsWith(QStringLiteral("digraph "))) << all.out.toStdString();
    EXPECT_TRUE(dot.endsWith(QStringLiteral("}\n")));
    const QStringList lines = dot.split(u'\n');
    // Red marks a cycle or a target that does not exist, and a dashed edge comes from stones
    // alone. Pet 9 is drawn too, although the file has five pets, so that the edge to it has an
    // end.
    for (const char* line : {
             "    1 [label=\"1\"];",
             "    5 [label=\"5\"];",
             "    9 [label=\"9\", color=red, fontcolor=red, style=dashed];",
             "    1 -> 2 [label=\"知能50以上・体重10〜40\", color=red, fontcolor=red];",
             // An entry left zero: "below 0" tests nothing, "outside 0〜0" does.
             "    2 -> 1 [label=\"体重0以外・お腹0以外\", color=red, fontcolor=red];",
             "    2 -> 9 [label=\"ストーン4\", color=red, fontcolor=red, style=dashed];",
             "    3 -> 5 [label=\"ストーン1\", style=dashed];",
         }) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n"
                                                             << all.out.toStdString();
    }
    // The edges are 1 -> 2, 2 -> 1, 2 -> 9 and 3 -> 5. Pet 4 has none and must add none.
    EXPECT_EQ(dot.count(QStringLiteral("->")), 4);
    // A small graph keeps the layered layout.
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("    graph ["))) << all.out.toStdString();
    EXPECT_FALSE(dot.contains(QStringLiteral("sfdp")));

    // --pet narrows the graph to the pets connected with the one named. Pet 5 is reached from pet
    // 3, and neither touches pets 1, 2 or 4.
    const ToolResult family = runTool(
        {QStringLiteral("graph"), path("pets.MKC"), QStringLiteral("--pet"), QStringLiteral("5")});
    ASSERT_EQ(family.exitCode, 0) << family.err.toStdString();
    const QString familyDot = text(family.out);
    EXPECT_TRUE(familyDot.contains(QStringLiteral("    3 -> 5 [")));
    EXPECT_EQ(familyDot.count(QStringLiteral("->")), 1) << family.out.toStdString();
    // Nodes and edges both open with "[label=", so the count is two nodes plus one edge.
    EXPECT_EQ(familyDot.count(QStringLiteral("[label=")), 3) << "pets 3 and 5, and one edge";

    // 0 and 6 lie just outside the five pets, and x is no number. All three count as a wrong
    // command line and answer 2 with nothing on stdout.
    for (const char* pet : {"0", "6", "x"}) {
        const ToolResult r = runTool({QStringLiteral("graph"), path("pets.MKC"),
                                      QStringLiteral("--pet"), QString::fromLatin1(pet)});
        EXPECT_EQ(r.exitCode, 2) << pet;
        EXPECT_TRUE(r.out.isEmpty()) << pet;
    }
}

TEST_F(MkcTool, GraphDrawsOneEdgePerPairAndCanLeaveStonesOut) {
    // Every start-up stone (stone 1) leads to pet 1: with stones, one family.
    auto t = cleanTable(6);
    t->setParamWord(2, condField(0, Cond::ShinkaPet), 1);
    askWisdomAndWeight(*t, 2, 0);
    // Slot 0 still leads to pet 1 but now by stone 5. With slots 1 and 2 cleared, pet 2 has one
    // condition and one stone to the same pet, which must share an edge.
    t->setParamWord(2, lsUseField(0), 5);
    t->setParamWord(2, lsShinkaField(1), 0);
    t->setParamWord(2, lsShinkaField(2), 0);
    // Pets 4, 5 and 6 form a chain by conditions. It is tied to pet 1 by stones alone, so leaving
    // the stones out splits it off.
    t->setParamWord(4, condField(0, Cond::ShinkaPet), 5);
    t->setParamWord(5, condField(1, Cond::ShinkaPet), 6);
    writeFile(path("pets.MKC"), encode(*t));
    // The options are taken by value, so adding to the front does not touch the caller's list. The
    // file goes in first and the command after it, which puts the command at the very front.
    const auto graph = [&](QStringList options) {
        options.prepend(path("pets.MKC"));
        options.prepend(QStringLiteral("graph"));
        const ToolResult r = runTool(options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return text(r.out);
    };
    // An edge line has an arrow after its first number, so only node lines match. The \n in front
    // ties the match to the start of a line.
    const auto nodes = [](const QString& dot) {
        return dot.count(QRegularExpression(QStringLiteral("\\n    \\d+ \\[label=")));
    };
    const QString noStones = QStringLiteral("--no-stones");
    const QString pet = QStringLiteral("--pet");

    const QString all = graph({});
    const QStringList lines = all.split(u'\n');
    // Labels that share an edge are joined by DOT's own line break, a backslash and an n, with
    // conditions before stones. An edge holding a condition is drawn solid even if a stone is in
    // it too. Pet 1 leading to itself counts as a cycle and is red.
    for (const char* line : {
             "    1 -> 1 [label=\"ストーン1\\nストーン1\\nストーン1\", color=red, fontcolor=red, "
             "style=dashed];",
             "    2 -> 1 [label=\"知能50以上・体重10〜40\\nストーン5\"];",
             "    3 -> 1 [label=\"ストーン1\\nストーン1\\nストーン1\", style=dashed];",
         }) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << all.toStdString();
    }
    // Pet by pet, with targets of conditions before those of stones: pet 4 gives 5 and then 1. The
    // three stones of pet 3 make one pair.
    EXPECT_EQ(dotEdges(all),
              (std::vector<Pair>{{1, 1}, {2, 1}, {3, 1}, {4, 5}, {4, 1}, {5, 6}, {5, 1}, {6, 1}}))
        << all.toStdString();

    const QString bare = graph({noStones});
    EXPECT_FALSE(bare.contains(QStringLiteral("ストーン"))) << bare.toStdString();
    EXPECT_EQ(dotEdges(bare), (std::vector<Pair>{{2, 1}, {4, 5}, {5, 6}})) << bare.toStdString();
    EXPECT_TRUE(bare.split(u'\n').contains(
        QStringLiteral("    2 -> 1 [label=\"知能50以上・体重10〜40\"];")))
        << bare.toStdString();
    // Leaving the stones out removes edges, not pets: pet 3 has no edge left and is still drawn.
    EXPECT_EQ(nodes(bare), 6);

    // Pet 1's family: every pet by its stones, pet 2 alone by a condition.
    EXPECT_EQ(nodes(graph({pet, QStringLiteral("1")})), 6);
    // With the stones gone, the condition of pet 2 is the only link to pet 1, so the family
    // shrinks from six pets to two.
    const QString family = graph({pet, QStringLiteral("1"), noStones});
    EXPECT_EQ(nodes(family), 2) << family.toStdString();
    EXPECT_EQ(dotEdges(family), (std::vector<Pair>{{2, 1}})) << family.toStdString();
    // The order of the two options must not change the output.
    EXPECT_EQ(graph({noStones, pet, QStringLiteral("1")}), family);
}

TEST_F(MkcTool, GraphOfFiveHundredPetsHasAnEdgePerPairAndAForceLayout) {
    std::set<Pair> pairs;
    writeFile(path("pets.MKC"), encode(*fiveHundredPets(pairs)));
    const ToolResult r = runTool({QStringLiteral("graph"), path("pets.MKC")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString dot = text(r.out);
    const std::vector<Pair> edges = dotEdges(dot);
    // The size shows that no pair is written twice, and the set below shows that they are the
    // right pairs. The set alone would hide a repeated edge.
    EXPECT_EQ(edges.size(), pairs.size());
    EXPECT_EQ(std::set<Pair>(edges.begin(), edges.end()), pairs);
    // The second line of the text, where the settings for the whole graph stand.
    const QString graphLine = dot.section(u'\n', 1, 1);
    EXPECT_TRUE(graphLine.startsWith(QStringLiteral("    graph ["))) << graphLine.toStdString();
    // A graph of this size must ask for the sfdp layout, which the graph of five pets must not
    // contain.
    EXPECT_TRUE(graphLine.contains(QStringLiteral("layout=sfdp"))) << graphLine.toStdString();
}

TEST_F(MkcTool, GraphOfFiveHundredPetsRendersWithGraphviz) {
    // Searches the PATH. Graphviz is optional, so the test is skipped where it is absent and does
    // not fail.
    const QString dotProgram = QStandardPaths::findExecutable(QStringLiteral("dot"));
    if (dotProgram.isEmpty()) {
        GTEST_SKIP() << "Graphviz (dot) is not installed";
    }
    std::set<Pair> pairs;
    writeFile(path("pets.MKC"), encode(*fiveHundredPets(pairs)));
    const ToolResult graph = runTool({QStringLiteral("graph"), path("pets.MKC")});
    ASSERT_EQ(graph.exitCode, 0) << graph.err.toStdString();

    QProcess render;
    // No input file is named, so dot reads the graph from its standard input.
    render.start(dotProgram, {QStringLiteral("-Tsvg")});
    ASSERT_TRUE(render.waitForStarted()) << render.errorString().toStdString();
    render.write(graph.out);
    // Ends dot's input once the text has been written; without it dot would go on waiting for
    // more.
    render.closeWriteChannel();
    // Up to 30 seconds for the layout of 500 pets.
    const bool finished = render.waitForFinished(30000);
    // A dot that is still running is stopped and waited for before the ASSERT below leaves the
    // test, so no process is left behind.
    if (!finished) {
        render.kill();
        render.waitForFinished();
    }
    ASSERT_TRUE(finished) << "dot -Tsvg did not finish";
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    EXPECT_TRUE(render.readAllStandardOutput().contains("<svg"));
}

// --severity picks the least severity listed (警告 by default), each line
// ends in its severity, and only an error answers 1.
TEST_F(MkcTool, CheckListsBySeverityAndAnswersOneOnlyForAnError) {
    auto t = cleanTable(3); // every stone as at start-up, no pet with a value
    // Pet 2 evolves into itself, which is a warning. Since this also gives the pet a value, the
    // notice about dots without values does not apply to it.
    t->setParamWord(2, condField(0, Cond::ShinkaPet), 2);
    writeFile(path("warned.MKC"), encode(*t));
    // The same table goes on into the second file, so error.MKC holds the warning as well as the
    // error: stone slot 1 of pet 3 leads to pet 50 of three.
    t->setParamWord(3, lsShinkaField(1), 50);
    writeFile(path("error.MKC"), encode(*t));

    const QString check = QStringLiteral("check");
    const QString severity = QStringLiteral("--severity");
    const QString self =
        QStringLiteral("ペット 2: 進化条件 1 の ShinkaPet が 2 で、自分自身へ進化します。（警告）");
    const QString above =
        QStringLiteral("ペット 3: ライフストーン 2 の LSShinka が 50 です。"
                       "ペットは 3 匹なので、その番号のペットはいません。（エラー）");
    // Three pets with three stones each make the nine places. Pet 1 is reached by those stones and
    // so is not called unreached; pet 2 is, since evolving into itself does not count.
    const QString notices[] = {
        QStringLiteral("ファイル全体: ライフストーン 9 か所が起動時の初期値（石 1 でペット 1 "
                       "へ）のままです。（注意）"),
        QStringLiteral("ペット 1: コマに点はありますが、値がすべて 0 です。（注意）"),
        self,
        QStringLiteral(
            "ペット 2: 捕まえられる場所がなく、このペットへ進化するペットもいません。（注意）"),
        QStringLiteral("ペット 3: コマに点はありますが、値がすべて 0 です。（注意）"),
        QStringLiteral(
            "ペット 3: 捕まえられる場所がなく、このペットへ進化するペットもいません。（注意）"),
    };
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
        QStringList lines;
    };
    // A severity can be given in Japanese or English and in capitals. What it hides also leaves
    // the total: with errors only, the file with a warning is said to have no problems. The
    // notices add five to the one warning, which makes six.
    const Case cases[] = {
        {"warnings by default", {check, path("warned.MKC")}, 0, {self, "問題: 1 件（警告 1）"}},
        {"errors only",
         {check, severity, QStringLiteral("エラー"), path("warned.MKC")},
         0,
         {"問題はありません。"}},
        {"notices too",
         {check, QStringLiteral("--severity=notice"), path("warned.MKC")},
         0,
         QStringList(std::begin(notices), std::end(notices)) << "問題: 6 件（警告 1、注意 5）"},
        {"an error",
         {check, path("error.MKC")},
         1,
         {self, above, "問題: 2 件（エラー 1、警告 1）"}},
        {"an error alone",
         {check, severity, QStringLiteral("ERROR"), path("error.MKC")},
         1,
         {above, "問題: 1 件（エラー 1）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(text(r.out).split(u'\n', Qt::SkipEmptyParts), c.lines);
    }
    // Words that name no severity are a wrong command line even though the file itself has an
    // error: the answer is 2, and the message names the option.
    for (const char* word : {"info", "重大", ""}) {
        SCOPED_TRACE(word);
        const ToolResult r = runTool({check, severity, QString::fromUtf8(word), path("error.MKC")});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(text(r.err).contains(QStringLiteral("--severity"))) << r.err.toStdString();
    }

    // The JSON gives each rule's id and severity beside the same sentence.
    const ToolResult r = runTool(
        {check, QStringLiteral("--json"), severity, QStringLiteral("注意"), path("error.MKC")});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    struct Row {
        const char* rule;
        const char* severity;
        int pet;
        const char* field; // empty where the place is no field
    };
    // Pet 0 stands for the whole file. Pet 3 has lost its notice about missing values, so six rows
    // remain although the error was added.
    const Row rows[] = {
        {"stones-at-startup", "notice", 0, ""},
        {"dots-without-values", "notice", 1, ""},
        {"evolves-into-itself", "warning", 2, "ShinkaCond[0].ShinkaPet"},
        {"unreached", "notice", 2, ""},
        {"reference-above-count", "error", 3, "LSShinka[1]"}, // a value now
        {"unreached", "notice", 3, ""},
    };
    const QJsonArray problems = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(problems.size(), static_cast<qsizetype>(std::size(rows)));
    for (qsizetype i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "problem " << i);
        const QJsonObject p = problems[i].toObject();
        EXPECT_EQ(p[u"rule"].toString(), QString::fromUtf8(rows[i].rule));
        EXPECT_EQ(p[u"severity"].toString(), QString::fromUtf8(rows[i].severity));
        // With -1 as the default, a missing pet cannot pass for the 0 of the whole file.
        EXPECT_EQ(p[u"pet"].toInt(-1), rows[i].pet);
        // A problem without a field gives an empty text here, which is what its row holds.
        EXPECT_EQ(p[u"field"].toString(), QString::fromUtf8(rows[i].field));
        EXPECT_FALSE(p[u"text"].toString().isEmpty());
    }
    // One of the nine stones now leads to pet 50 and no longer counts as a start-up value, so
    // eight are left.
    EXPECT_EQ(problems[0].toObject()[u"count"].toInt(), 8);
}
