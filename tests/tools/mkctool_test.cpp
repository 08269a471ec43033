// mkctool as its users see it: the built binary, its exit status and output.

#include "mkctool_test_support.h"

#include "data/frame_pixels.h"
#include "io/chara_file_io.h"

#include <QImage>
#include <QJsonDocument>
#include <dirent.h>

#include <algorithm>
#include <cstdio>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace mokorin;
using namespace mokorin::test;

// Runs the built mkctool on files made in a temporary folder and judges it by exit status, stdout,
// stderr and the bytes it leaves on disk. Most tests start from makeStartupTable, change a few
// bytes, write the table as an MKC file and pass it to runTool. Expected files come from encode or
// WriteCharaFile, so the tool's output is compared byte for byte with what the library writes. The
// tests cover dump and build as inverse steps, the agreement of info with check, the wording of
// usage mistakes, file names that are not UTF-8, and frame import.
TEST_F(MkcTool, ExitStatusAndWhereMessagesGo) {
    auto table = makeStartupTable();
    writeFile(path("good.MKC"), encode(*table));
    // The explicit length 5 keeps the final zero byte, which a plain C string would lose. The file
    // has a correct magic but stops long before any pet data.
    writeFile(path("short.MKC"), QByteArray("MKC\x02\x00", 5));
    writeFile(path("bad.json"), "{\"petCount\": 1,");

    struct Case {
        const char* what;
        QStringList args;
        QByteArray json; // written to in.json first when not empty
        int exitCode;
        bool stdoutEmpty;
    };
    const QString good = path("good.MKC");
    const QString missing = path("missing.MKC");
    const QString in = path("in.json");
    const QString out = path("out.MKC");
    const QString build = QStringLiteral("build");
    // Cases where the command line is correct and the content of in.json is at fault, so they
    // share the arguments, exit status 1 and an empty stdout.
    const auto buildCase = [&](const char* what, const char* json) {
        return Case{what, {build, in, out}, QByteArray(json), 1, true};
    };
    // Status 0 is success, 1 means the command was understood but its work failed, and 2 means the
    // command line itself was wrong. Limits are tested just past the edge: petCount 0 and 501,
    // byte 256, word 65536.
    const Case cases[] = {
        {"info of a good file", {QStringLiteral("info"), good}, {}, 0, false},
        {"help", {QStringLiteral("--help")}, {}, 0, false},
        {"info of a missing file", {QStringLiteral("info"), missing}, {}, 1, true},
        {"dump of a missing file", {QStringLiteral("dump"), missing}, {}, 1, true},
        {"info of a damaged file", {QStringLiteral("info"), path("short.MKC")}, {}, 1, true},
        {"dump of a damaged file", {QStringLiteral("dump"), path("short.MKC")}, {}, 1, true},
        {"no command", {}, {}, 2, true},
        {"unknown command", {QStringLiteral("frobnicate"), good}, {}, 2, true},
        {"unknown option",
         {QStringLiteral("--frobnicate"), QStringLiteral("info"), good},
         {},
         2,
         true},
        {"info without a file", {QStringLiteral("info")}, {}, 2, true},
        {"dump with two files", {QStringLiteral("dump"), good, good}, {}, 2, true},
        {"build without output", {build, in}, {}, 2, true},
        {"build from a missing file", {build, path("none.json"), out}, {}, 1, true},
        {"build from bad JSON", {build, path("bad.json"), out}, {}, 1, true},
        buildCase("top level not an object", "[1]"),
        buildCase("no petCount", "{}"),
        buildCase("petCount 0", "{\"petCount\": 0}"),
        buildCase("petCount 501", "{\"petCount\": 501}"),
        buildCase("petCount as text", "{\"petCount\": \"2\"}"),
        buildCase("number 0", "{\"petCount\": 2, \"pets\": [{\"number\": 0}]}"),
        buildCase("number above count", "{\"petCount\": 2, \"pets\": [{\"number\": 3}]}"),
        buildCase("pet twice", "{\"petCount\": 2, \"pets\": [{\"number\": 2}, {\"number\": 2}]}"),
        buildCase("param too short",
                  "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"param\": \"00\"}]}"),
        buildCase("byte field above 255",
                  "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"fields\": {\"Weight\": 256}}]}"),
        buildCase(
            "word field above 65535",
            "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"fields\": {\"LSUse\": [65536]}}]}"),
        buildCase("negative value",
                  "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"fields\": {\"ShinkaCond\": "
                  "[{\"Unchi\": -1}]}}]}"),
        buildCase("fraction",
                  "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"fields\": {\"Jumyo\": 1.5}}]}"),
        buildCase("frame of 15 rows",
                  "{\"petCount\": 1, \"pets\": [{\"number\": 1, \"frames\": [[\"................\","
                  "\"................\"]]}]}"),
        {"build to a folder that does not exist",
         {build, in, path("no/such/dir/out.MKC")},
         QByteArray("{\"petCount\": 1}"),
         1,
         true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without JSON leave in.json as it was. None of them reads it: they name another
        // file or fail on their arguments first.
        if (!c.json.isEmpty()) {
            writeFile(in, c.json);
        }
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out.isEmpty(), c.stdoutEmpty) << r.out.left(200).toStdString();
        // Success is quiet on stderr; every failure says why there.
        EXPECT_EQ(r.err.isEmpty(), c.exitCode == 0) << r.err.toStdString();
        // No case in the table builds successfully, so out.MKC can exist here only if a failing
        // run created it.
        if (c.exitCode != 0) {
            EXPECT_FALSE(QFile::exists(out)) << "a failed build left an output file";
        }
    }
}

TEST_F(MkcTool, DumpThenBuildGivesTheSameBytes) {
    auto table = makeStartupTable();
    // The loop below fills pets 1 to 3, so the count must cover them for all three to be part of
    // the file.
    table->PetCount = 3;
    for (int p = 1; p <= 3; ++p) {
        for (int i = 2; i < ParamBytes; ++i) {
            // A different value for nearly every byte and pet, so swapped or shifted bytes show
            // up. Pet 1, byte 51 gives 51 * 37 + 11 = 1898, which is 106 after the mask. Bytes 0
            // and 1 keep their startup values.
            table->setParamByte(p, i, static_cast<std::uint8_t>((i * 37 + p * 11) & 0xFF));
        }
        for (int i = 0; i < ImageBytes; ++i) {
            // Runs and literals both, so the packed streams differ in shape.
            const int v = (i / 7) % 3 == 0 ? 0 : (i * 13 + p) & 0xFF;
            table->setImageByte(p, i, static_cast<std::uint8_t>(v));
        }
    }
    // Pet 1 has nonzero bytes where no field is named (51-74, 93-99); pet 2
    // zeroes 51-74 and pet 3 its whole image.
    for (int i : {51, 60, 74, 93, 99}) {
        // The masked pattern can come out as 0 for some index, and a zero here would not show
        // whether dump keeps bytes that belong to no named field.
        ASSERT_NE(table->paramByte(1, i), 0);
    }
    for (int i = 51; i <= 74; ++i) {
        table->setParamByte(2, i, 0);
    }
    // The arrays are indexed by pet number, so entry 3 is pet 3, not a fourth pet.
    table->PetImage[3].fill(0);

    const QString original = path("pets.MKC");
    ASSERT_TRUE(WriteCharaFile(original, *table).ok());
    const QByteArray originalBytes = readFile(original);

    const ToolResult dump = runTool({QStringLiteral("dump"), original});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(dump.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // The magic is dumped as hex: 4d, 4b and 43 are the ASCII codes of M, K and C.
    EXPECT_EQ(doc[u"magic"].toString(), QStringLiteral("4d4b43"));
    EXPECT_EQ(doc[u"petCount"].toInt(), 3);
    // The JSON array counts from 0 while the table counts pets from 1, so pets[0] is compared with
    // pet 1.
    EXPECT_EQ(doc[u"pets"][0][u"fields"][u"Weight"].toInt(), table->paramByte(1, Field::Weight));

    writeFile(path("pets.json"), dump.out);
    const ToolResult build =
        runTool({QStringLiteral("build"), path("pets.json"), path("rebuilt.MKC")});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    // Comparing whole files also covers the packed image streams and the bytes without a field
    // name, which a comparison of JSON values would not.
    EXPECT_EQ(readFile(path("rebuilt.MKC")), originalBytes);

    // The magic is reported as the file has it, and always written as "MKC".
    QByteArray otherMagic = originalBytes;
    // Three bytes replace three bytes, so everything after the magic stays at its offset and the
    // file still loads.
    otherMagic.replace(0, 3, "XYZ");
    writeFile(path("xyz.MKC"), otherMagic);
    const ToolResult xyz = runTool({QStringLiteral("dump"), path("xyz.MKC")});
    ASSERT_EQ(xyz.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(xyz.out)[u"magic"].toString(), QStringLiteral("58595a"));
    writeFile(path("xyz.json"), xyz.out);
    ASSERT_EQ(
        runTool({QStringLiteral("build"), path("xyz.json"), path("xyz-rebuilt.MKC")}).exitCode, 0);
    // The JSON carried 58595a, yet the result equals the first file, which begins with MKC. The
    // magic entry therefore has no effect on build.
    EXPECT_EQ(readFile(path("xyz-rebuilt.MKC")), originalBytes);
}

TEST_F(MkcTool, BuildAppliesFieldsAndFramesOverHex) {
    // A frame as JSON rows, black at the given (x, y).
    const auto frame = [](std::initializer_list<std::pair<int, int>> black) {
        std::vector<std::string> rows(16, std::string(16, '.'));
        for (auto [x, y] : black) {
            // The row is chosen first, so the pair (x, y) is used as rows[y][x].
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
        }
        std::string json = "[";
        for (const std::string& row : rows) {
            // The text is just the opening bracket, size 1, before the first row, so only later
            // rows get a comma in front.
            json += (json.size() > 1 ? ",\"" : "\"") + row + "\"";
        }
        return json + "]";
    };
    // Pet 2 comes first and has hex under its fields and frames; frames leave
    // bytes 0-3 of a slot alone.
    const std::string json =
        R"({"petCount": 2, "magic": "000000", "pets": [
          {"number": 2, "param": ")" +
        std::string(200, '1') + R"(",
           "image": ")" +
        std::string(648, 'F') + R"(",
           "fields": {"GetupHour": 9}, "frames": [)" +
        frame({}) + R"(]},
          {"number": 1,
           "fields": {"Weight": 7, "PetNo": 513, "NoSuchField": 9,
                      "ShinkaCond": [null, {"ShinkaPet": 258, "Unchi": 5}], "LSShinka": [300]},
           "frames": [)" +
        frame({{0, 0}, {15, 15}}) + ", null, null, null, null, null, null, null, " +
        frame({{3, 9}}) + "]}]}";
    // In the JSON above, 200 hex digits give 100 parameter bytes and 648 give 324 image bytes,
    // which is nine frames of 36. Pet 1 lists a frame, seven nulls and a frame, so its second
    // drawing lands in frame 8. The unknown field and the false magic must not make the build
    // fail.
    writeFile(path("in.json"), QByteArray::fromStdString(json));

    const ToolResult r = runTool({QStringLiteral("build"), path("in.json"), path("out.MKC")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // Pet 1 has no hex in the JSON, so whatever its fields and frames do not name must keep the
    // startup value. The offsets below are written as plain numbers, so a wrong field constant
    // cannot cancel itself out.
    auto expected = makeStartupTable();
    expected->PetCount = 2;
    expected->setParamByte(1, 4, 7);
    // Words are stored low byte first: PetNo 513 is 0x0201, so byte 2 gets 0x01 and byte 3 gets
    // 0x02.
    expected->setParamByte(1, 2, 0x01);
    expected->setParamByte(1, 3, 0x02);
    // ShinkaPet 258 is 0x0102, giving 0x02 and then 0x01. It belongs to the second condition,
    // because the null before it leaves the first one untouched.
    expected->setParamByte(1, 27, 0x02);
    expected->setParamByte(1, 28, 0x01);
    expected->setParamByte(1, 37, 5);
    // LSShinka 300 is 256 + 44, so the low byte is 44 and the high byte 1.
    expected->setParamByte(1, 83, 44);
    expected->setParamByte(1, 84, 1);
    // A frame's points follow 4 header bytes. Each byte holds eight points of one column, top
    // point in the lowest bit, and the 16 bytes of rows 0-7 come before those of rows 8-15. Point
    // (0, 0) is therefore byte 4, bit 0.
    expected->setImageByte(1, 4, 0x01);
    // Point (15, 15) is in the lower half: 4 + 16 + 15 = 35, and row 15 is bit 7 of that byte,
    // 0x80.
    expected->setImageByte(1, 35, 0x80);
    // Frame 8 starts at 36 * 8. Point (3, 9) is column 3 of the lower half, and 9 - 8 = 1 selects
    // bit 1, 0x02.
    expected->setImageByte(1, 36 * 8 + 4 + 16 + 3, 0x02);
    expected->PetParam[2].fill(0x11);
    // The order matters: the fill stands for the hex, and the field set afterwards must win over
    // it.
    expected->setParamByte(2, 5, 9);
    expected->PetImage[2].fill(0xFF);
    // The empty frame clears only the 32 point bytes of frame 0. Its bytes 0-3 and the other eight
    // frames keep 0xFF from the hex.
    for (int i = 4; i < 36; ++i) {
        expected->setImageByte(2, i, 0);
    }
    EXPECT_EQ(readFile(path("out.MKC")), encode(*expected));
}

TEST_F(MkcTool, InfoWarnsAboutWhatTheEditorCannotShow) {
    auto table = makeStartupTable();
    table->PetCount = 2;
    // Pet 1 sits on every edge the editor still accepts ...
    table->setParamByte(1, Field::GetupHour, 23);
    table->setParamByte(1, Field::Nouryoku, 10);
    // A reference equal to the pet count, here 2, is still valid; pet 2 below uses 3, the first
    // invalid one.
    table->setParamWord(1, condField(0, Cond::ShinkaPet), 2);
    table->setParamByte(1, condField(0, Cond::Unchi), 7);
    table->setParamWord(1, lsUseField(0), 2);
    table->setParamWord(1, lsShinkaField(2), 0);
    // ... and pet 2 steps past three of them. Its PetNo is the editor's to
    // set when the pet is shown. Both front frames have a point.
    table->setParamWord(2, Field::PetNo, 5);
    for (int pet : {1, 2}) {
        // One point is enough to make frame 0 not blank, so no warning about a frame can add to
        // the expected three.
        table->setImageByte(pet, frameOffset(0) + FrameHeaderBytes, 0x01);
    }
    table->setParamByte(2, Field::GetupHour, 24);
    table->setParamByte(2, Field::Nouryoku, 11);
    table->setParamWord(2, condField(1, Cond::ShinkaPet), 3);
    ASSERT_TRUE(WriteCharaFile(path("pets.MKC"), *table).ok());

    const ToolResult r = runTool({QStringLiteral("info"), path("pets.MKC")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.contains(QStringLiteral("ペットの数: 2"))) << r.out.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("勝手にｻｳﾝﾄﾞを鳴らす")));
    // An ability number without a name is printed as unknown together with the number, instead of
    // making info fail.
    EXPECT_TRUE(text.contains(QStringLiteral("（不明な能力 11）")));
    // The JSON and the code count conditions from 0, the messages from 1: condField(1, ...) is
    // reported as condition 2.
    for (const char* warning : {"ペット 2: GetupHour が 24", "ペット 2: Nouryoku が 11",
                                "ペット 2: 進化条件 2 の ShinkaPet が 3"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(warning))) << warning;
    }
    // The total shows that nothing beyond the three expected warnings was reported.
    EXPECT_TRUE(text.contains(QStringLiteral("警告（3 件"))) << r.out.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ペット 1:")));
    EXPECT_FALSE(text.contains(QStringLiteral("PetNo")));
    EXPECT_FALSE(text.contains(QStringLiteral("コマ")));
}

TEST_F(MkcTool, ANameThatIsNotUtf8IsRefusedAndNothingWritten) {
    auto table = makeStartupTable();
    writeFile(path("good.MKC"), encode(*table));
    const ToolResult dump = runTool({QStringLiteral("dump"), path("good.MKC")});
    ASSERT_EQ(dump.exitCode, 0);
    writeFile(path("in.json"), dump.out);
    // An existing file under a Latin-1 name, written byte for byte.
    const QByteArray existing = QFile::encodeName(dir.path()) + "/caf\xe9.MKC";
    FILE* f = std::fopen(existing.constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("old", f);
    std::fclose(f);

    // One name already exists and one is new, so both overwriting and creating are covered. The
    // doubled backslash passes \351 on to printf in the shell, which turns it into the byte 0xE9.
    for (const char* name : {"caf\\351.MKC", "new\\351.MKC"}) {
        // The shell hands mkctool the raw byte; QProcess arguments are text.
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // With sh -c, the argument after the script becomes $0, here the path of mkctool. Because
        // exec replaces the shell, the exit code read below is mkctool's own.
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" build in.json \"$(printf '%1')\"")
                     .arg(QLatin1String(name)),
                 QStringLiteral(MKCTOOL_PATH)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << name;
        EXPECT_FALSE(p.readAllStandardError().isEmpty()) << name;
    }
    f = std::fopen(existing.constData(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[8] = {};
    // The buffer is larger than the old content, so a longer replacement would be noticed. Its
    // zero fill also ends the string for the comparison below.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(buffer, "old");
    // Counted by bytes: QDir leaves out names that are not valid UTF-8.
    int files = 0;
    DIR* d = ::opendir(QFile::encodeName(dir.path()).constData());
    ASSERT_NE(d, nullptr);
    while (const dirent* e = ::readdir(d)) {
        // The comparison adds 1 or 0; it skips the entries "." and "..", which readdir also
        // returns.
        files += e->d_name[0] != '.';
    }
    ::closedir(d);
    EXPECT_EQ(files, 3) << "good.MKC, in.json and the old file, nothing else";
}

// info warns of exactly what check lists of what the editor cannot show, a
// blank front frame included.
TEST_F(MkcTool, InfoAndCheckListTheSameProblems) {
    struct Case {
        const char* what;
        // The change made to a fresh startup table, so no case sees what an earlier one did.
        std::function<void(PetTable&)> make;
    };
    const auto frontDot = [](PetTable& t, int pet) {
        // The startup front frame is blank and would be listed as a problem; one point removes
        // that entry where a case is not about it.
        t.setImageByte(pet, frameOffset(0) + FrameHeaderBytes, 0x01);
    };
    const Case cases[] = {
        {"nothing wrong", [&](PetTable& t) { frontDot(t, 1); }},
        {"a blank front frame only", [](PetTable&) {}},
        {"a value and a blank frame",
         [](PetTable& t) {
             // Neither pet gets a point here, so the bad hour is listed along with blank front
             // frames.
             t.PetCount = 2;
             t.setParamByte(2, Field::GetupHour, 24);
         }},
        {"a reference above the count",
         [&](PetTable& t) {
             frontDot(t, 1);
             t.setParamWord(1, condField(2, Cond::ShinkaPet), 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = makeStartupTable();
        c.make(*table);
        writeFile(path("pets.MKC"), encode(*table));
        const ToolResult info = runTool({QStringLiteral("info"), path("pets.MKC")});
        const ToolResult check = runTool({QStringLiteral("check"), path("pets.MKC")});
        ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
        // Status 0 and 1 are both real answers from check. Only 2, a usage mistake, would make its
        // output useless for the comparison.
        ASSERT_NE(check.exitCode, 2) << check.err.toStdString();

        QStringList listed; // check's lines, without its count
        for (const QString& line : QString::fromUtf8(check.out).split(u'\n')) {
            // The space after the word matters: it selects lines about a numbered pet and passes
            // over headings such as the pet count.
            if (line.startsWith(QStringLiteral("ペット "))) {
                listed << line;
            }
        }
        QStringList warned;
        for (const QString& line : QString::fromUtf8(info.out).split(u'\n')) {
            if (line.startsWith(QStringLiteral("  ペット "))) {
                // info indents its warnings by two spaces; cutting them off lets the lines be
                // compared directly with those of check.
                warned << line.mid(2);
            }
        }
        // List equality covers wording, number and order, so both commands must report the
        // problems in the same sequence.
        EXPECT_EQ(warned, listed);
        // Only an error makes check answer 1.
        EXPECT_EQ(check.exitCode == 1, listed.filter(QStringLiteral("（エラー）")).size() > 0);
        EXPECT_EQ(info.out.contains("警告はありません"), listed.isEmpty())
            << info.out.toStdString();
    }
}

// A usage mistake is one line naming it and where the help is; --help
// alone prints the whole help.
TEST_F(MkcTool, AUsageMistakeIsOneLine) {
    auto table = makeStartupTable();
    const QString good = path("good.MKC");
    writeFile(good, encode(*table));
    struct Case {
        const char* what;
        QStringList args;
        // The start of the message after the program name. Text between it and the closing help
        // hint is not compared.
        QString mistake;
    };
    // The last case names pet 2 in a startup table that has no such pet. This counts as a usage
    // mistake with status 2, although the file must be read to find it out.
    const Case cases[] = {
        {"no command", {}, QStringLiteral("コマンドを指定してください")},
        {"unknown command",
         {QStringLiteral("frobnicate"), good},
         QStringLiteral("知らないコマンドです: frobnicate")},
        {"unknown option",
         {QStringLiteral("info"), good, QStringLiteral("--frobnicate")},
         QStringLiteral("知らないオプションです: --frobnicate")},
        {"missing argument",
         {QStringLiteral("info")},
         QStringLiteral("info の引数は FILE です（0 個指定されました）")},
        {"extra argument",
         {QStringLiteral("dump"), good, good},
         QStringLiteral("dump の引数は FILE です（2 個指定されました）")},
        {"option of another command",
         {QStringLiteral("info"), good, QStringLiteral("--tsv")},
         QStringLiteral("--tsv は info では使えません")},
        {"option twice",
         {QStringLiteral("sheet"), good, path("s.png"), QStringLiteral("--scale"),
          QStringLiteral("2"), QStringLiteral("--scale"), QStringLiteral("3")},
         QStringLiteral("--scale は一度だけ指定してください")},
        {"bad option value",
         {QStringLiteral("sheet"), good, path("s.png"), QStringLiteral("--scale"),
          QStringLiteral("17")},
         QStringLiteral("--scale は 1〜16 の整数で指定してください: 17")},
        {"pet out of range",
         {QStringLiteral("frame-export"), good, QStringLiteral("2"), QStringLiteral("0"),
          path("f.png")},
         QStringLiteral("ペット 2 はありません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        // One newline in total, together with the ending checked below, means that the message is
        // a single complete line.
        EXPECT_EQ(err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("mkctool: ") + c.mistake)) << r.err.toStdString();
        EXPECT_TRUE(err.endsWith(QStringLiteral("（詳しくは mkctool --help）\n")))
            << r.err.toStdString();
    }
    const ToolResult help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    for (const char* part : {"使い方: mkctool", "コマンド:", "sheet-import", "終了コード"}) {
        EXPECT_TRUE(help.out.contains(part)) << part;
    }
}

// A picture whose dark points are none of them exact black imports as the
// rules say, as an empty frame, and says so on stderr.
TEST_F(MkcTool, FrameImportWarnsOfAFrameLeftEmpty) {
    auto table = makeStartupTable();
    const QString pets = path("pets.MKC");
    struct Case {
        const char* what;
        std::vector<std::pair<QPoint, QRgb>> points; // on white
        // Separate from empty, because a frame may end up empty without a warning: white or light
        // grey points were never close to being black.
        bool warns;
        bool empty;
    };
    const QRgb darkGrey = qRgb(0x20, 0x20, 0x20);
    const Case cases[] = {
        {"white only", {}, false, true},
        {"dark grey only", {{{3, 4}, darkGrey}, {{5, 6}, qRgb(1, 1, 1)}}, true, true},
        {"dark grey and one black", {{{3, 4}, darkGrey}, {{9, 9}, qRgb(0, 0, 0)}}, false, false},
        {"light grey only", {{{3, 4}, qRgb(0xC0, 0xC0, 0xC0)}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, which undoes the previous import. The nonzero
        // byte makes sure an empty result comes from the import and not from a frame that was
        // blank already.
        table->setImageByte(1, frameOffset(2) + FrameHeaderBytes, 0xFF); // something to lose
        writeFile(pets, encode(*table));
        QImage picture(FrameSide, FrameSide, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const auto& [at, colour] : c.points) {
            picture.setPixel(at, colour);
        }
        const QString file = path("frame.png");
        // PNG is lossless, so near blacks such as (1,1,1) reach mkctool unchanged; a lossy format
        // could turn them into real black.
        ASSERT_TRUE(picture.save(file, "PNG"));
        const ToolResult r = runTool(
            {QStringLiteral("frame-import"), pets, QStringLiteral("1"), QStringLiteral("2"), file});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        if (c.warns) {
            EXPECT_EQ(err.count(u'\n'), 1) << r.err.toStdString();
            // The warning names the file, the rule, the frame, the number of dark points and the
            // first of them with its colour. Both points of that case count, since even (1,1,1) is
            // not exact black.
            for (const QString& part :
                 {QStringLiteral("mkctool: 警告: ") + file, QStringLiteral("真っ黒 (0,0,0)"),
                  QStringLiteral("コマ 2 は空になりました"), QStringLiteral("暗い点 2 個"),
                  QStringLiteral("(3,4) の #202020")}) {
                EXPECT_TRUE(err.contains(part)) << part.toStdString() << "\n"
                                                << r.err.toStdString();
            }
        } else {
            EXPECT_TRUE(err.isEmpty()) << r.err.toStdString();
        }
        // Read back through the library into a new table, because the import changes the file and
        // not the table held here.
        auto loaded = makeStartupTable();
        ASSERT_TRUE(LoadCharaFile(pets, *loaded).ok());
        const ImageBlock& image = loaded->PetImage[1];
        // The range runs from the first point byte of frame 2 to the start of frame 3, leaving out
        // the frame's header bytes, which say nothing about whether it is blank.
        EXPECT_EQ(std::all_of(image.begin() + frameOffset(2) + FrameHeaderBytes,
                              image.begin() + frameOffset(3),
                              [](std::uint8_t b) { return b == 0; }),
                  c.empty);
    }
}
