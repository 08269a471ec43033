// mkctool's sheets both ways: a 500-pet file drawn as pages and every page
// read back, edited pages, and sheets that do not fit.

#include "mkctool_test_support.h"
#include "support/pet_tables.h"
#include "support/sheet_geometry.h"
#include "support/sheet_text.h"

#include "data/frame_pixels.h"
#include "frames/sheet.h"
#include "io/chara_file_io.h"

#include <QDir>
#include <QImage>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// A full file: every byte random, and some frames never imported (zeros
// where the 16 x 16 header goes), pet 250's frame 5 among them.
class MkcSheets : public MkcTool {
  protected:
    // Pixels per dot side: a dot is drawn as a block of 2 x 2 pixels.
    static constexpr int Scale = 2;

    // Leaves three matching views of the same pets: the table in memory, the file on disk and that
    // file's bytes. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        table = randomTable(500);
        for (int p = 1; p <= MaxPet; ++p) {
            // 250 is not a multiple of 7 (250 = 7 x 35 + 5), so it has to be named apart. The
            // other pets get their frame from p % FrameCount, which spreads the zeroed headers
            // over different frames.
            if (p % 7 == 0 || p == 250) {
                for (int i = 0; i < FrameHeaderBytes; ++i) {
                    table->setImageByte(p, frameOffset(p == 250 ? 5 : p % FrameCount) + i, 0);
                }
            }
        }
        pets = path("pets.MKC");
        ASSERT_TRUE(WriteCharaFile(pets, *table).ok());
        original = readFile(pets);
    }

    // The default pages: 100 pets each, numbered.
    void drawPages() {
        // The tool puts the page number into the given name, so out.png becomes out-1.png to
        // out-5.png. An ASSERT in this helper leaves the helper only; the calling test goes on.
        const ToolResult r = runTool({QStringLiteral("sheet"), pets, path("out.png"),
                                      QStringLiteral("--scale"), QString::number(Scale)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }

    // Pages count from 1, and page n holds pets 100 * n - 99 to 100 * n.
    QString page(int n) const { return path("out-%1.png").arg(n); }

    // Sorted by name, so two listings can be compared as whole lists.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // The pets as they should be; tests take expected dots from here or edit a copy of it.
    std::unique_ptr<PetTable> table;
    QString pets;
    // The bytes of pets.MKC before the tool ran, to show later that an import left them alone.
    QByteArray original;
};

} // namespace

TEST_F(MkcSheets, EveryPageReadsBackByteForByte) {
    drawPages();
    ASSERT_EQ(files(), (QStringList{"out-1.png", "out-2.png", "out-3.png", "out-4.png", "out-5.png",
                                    "pets.MKC"}));
    const QString copy = path("copy.MKC");
    // The copy starts out equal to the original, so an import that alters anything shows in the
    // last comparison, including one that fills in the zeroed headers of frames nobody edited.
    writeFile(copy, original);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Result<QImage> sheet = loadSheet(page(n));
        ASSERT_TRUE(sheet.ok());
        const auto layout = recordedSheetLayout(*sheet);
        ASSERT_TRUE(layout.ok());
        // The record inside the picture tells where it belongs: page 3 must say pets 201 to 300 of
        // 500. The import below relies on it, as it gets neither --scale nor --first.
        EXPECT_EQ(*layout, std::optional<SheetLayout>({.scale = Scale,
                                                       .firstPet = 100 * n - 99,
                                                       .lastPet = 100 * n,
                                                       .petCount = MaxPet}));

        const ToolResult r = runTool({QStringLiteral("sheet-import"), copy, page(n)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
    EXPECT_TRUE(readFile(copy) == original);
}

TEST_F(MkcSheets, OneDotEditedChangesOnlyItsFrame) {
    drawPages();
    // Page 3 starts at pet 201, so pet 250 is row 49 counted from 0. Its frame 5 is the one whose
    // header SetUp zeroed.
    const int pet = 250; // page 3, row 49
    const int slot = 5;
    const QPoint point(11, 6);
    QImage sheet(page(3));
    ASSERT_FALSE(sheet.isNull());
    const bool wasBlack = framePixel(table->PetImage[pet], slot, point.x(), point.y());
    // Dots become pixels by the scale: point (11, 6) starts 22 pixels right of and 12 below the
    // frame's corner.
    const QPoint at = sheetFrameTopLeft(Scale, pet - 201, slot) + point * Scale;
    for (int y = 0; y < Scale; ++y) {
        for (int x = 0; x < Scale; ++x) {
            // The drawn colour is checked before it is flipped, which also proves that the
            // computed position is right. All four pixels of the dot change, so the block stays
            // one colour.
            ASSERT_EQ(sheet.pixel(at + QPoint(x, y)),
                      wasBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            sheet.setPixel(at + QPoint(x, y), wasBlack ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    const QString edited = path("edited.png");
    // Saving has to keep the text of the loaded picture, since the import below has only that
    // record to find the scale and the first pet.
    ASSERT_TRUE(sheet.save(edited, "PNG"));

    const QString out = path("out.MKC");
    const ToolResult r =
        runTool({QStringLiteral("sheet-import"), pets, edited, QStringLiteral("-o"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Exactly two things may differ from the original: the flipped dot and the header of its
    // frame. The other frames with zeroed headers must stay as they are.
    auto expected = std::make_unique<PetTable>(*table);
    ImageBlock& image = expected->PetImage[pet];
    setFramePixel(image, slot, point.x(), point.y(), !wasBlack);
    stampFrameHeader(image, slot); // was never imported
    EXPECT_TRUE(readFile(out) == encode(*expected));
    EXPECT_TRUE(readFile(pets) == original) << "-o changed the input";
}

TEST_F(MkcSheets, APageWithoutItsRecordIsReadWithScaleAndFirstPet) {
    drawPages();
    const QString plain = path("plain.png");
    // Removing the text takes the layout record away and leaves the picture itself to be read.
    ASSERT_TRUE(withoutText(QImage(page(2))).save(plain, "PNG"));
    const QString out = path("out.MKC");
    // The runs share one output path, so the refused run has to come first; after a successful
    // one, out would exist and its absence could not be checked.
    const auto import = [&](const QStringList& options) {
        return runTool(
            QStringList{QStringLiteral("sheet-import"), pets, plain, QStringLiteral("-o"), out} +
            options);
    };

    const ToolResult refused = import({});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("記録されていません")))
        << refused.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(refused.err).contains(QStringLiteral("--scale N")))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // Page 2 begins with pet 101, so with both options given the result must equal the original
    // file.
    const ToolResult read = import({"--scale", QString::number(Scale), "--first", "101"});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(readFile(out) == original);

    // Read as pets 1 to 100: not refused, but those pets now hold page 2's frames.
    const ToolResult misplaced = import({"--scale", QString::number(Scale)});
    ASSERT_EQ(misplaced.exitCode, 0) << misplaced.err.toStdString();
    auto loaded = makeStartupTable();
    ASSERT_TRUE(LoadCharaFile(out, *loaded).ok());
    for (int s = 0; s < FrameCount; ++s) {
        // The comparison starts behind each frame's header and ends where the next frame begins,
        // so it covers the dots only. Pet 101 is the first on page 2 and lands on pet 1.
        EXPECT_TRUE(std::equal(loaded->PetImage[1].begin() + frameOffset(s) + FrameHeaderBytes,
                               loaded->PetImage[1].begin() + frameOffset(s + 1),
                               table->PetImage[101].begin() + frameOffset(s) + FrameHeaderBytes))
            << "frame " << s;
    }
}

TEST_F(MkcSheets, ASheetThatDoesNotFitWritesNothing) {
    drawPages();
    const QImage third(page(3));
    withoutText(third).save(path("plain.png"), "PNG");
    // One pixel row is cut off and the text is put back, so the record is intact and the size is
    // the only thing that disagrees with it.
    QImage cropped = third.copy(0, 0, third.width(), third.height() - 1);
    for (const QString& key : third.textKeys()) {
        cropped.setText(key, third.text(key));
    }
    cropped.save(path("cropped.png"), "PNG");
    writeFile(path("text.png"), "not a picture\n");
    auto small = makeStartupTable();
    // Page 3 reaches pet 300, so it runs past the end of a file with 250 pets.
    small->PetCount = 250;
    ASSERT_TRUE(WriteCharaFile(path("small.MKC"), *small).ok());
    const QByteArray smallBytes = readFile(path("small.MKC"));
    // Listed after the last input has been written; a file that appears later was made by a
    // refused import.
    const QStringList before = files();

    const QString import = QStringLiteral("sheet-import");
    const auto args = [&](const QString& sheet, const QStringList& more) {
        return QStringList{import, pets, sheet} + more;
    };
    // Exit code 1 is for sheets and files that cannot be used, 2 for a command line that is wrong
    // in itself. A scale of 3 is a valid option, so disagreeing with the record gives 1, while a
    // scale of 0 gives 2.
    const Refusal cases[] = {
        {"no record and no --scale", args(path("plain.png"), {}), 1,
         QStringLiteral("記録されていません")},
        {"no record, another scale", args(path("plain.png"), {"--scale", "3"}), 1,
         QStringLiteral("拡大率 3 の一覧の大きさではありません")},
        {"record and size disagree", args(path("cropped.png"), {}), 1,
         QStringLiteral("記録された配置の一覧は")},
        {"--scale disagrees with the record", args(page(3), {"--scale", "3"}), 1,
         QStringLiteral("記録された拡大率 2 と違います")},
        {"--first disagrees with the record", args(page(3), {"--first", "1"}), 1,
         QStringLiteral("記録された最初のペット 201 と違います")},
        {"pets past the count",
         {import, path("small.MKC"), page(3)},
         1,
         QStringLiteral("ペット 300 までありますが、キャラファイルのペットは 250 匹です")},
        {"not a picture", args(path("text.png"), {}), 1,
         QStringLiteral("対応していない画像の形式です")},
        {"missing sheet", args(path("none.png"), {}), 1, QStringLiteral("ファイルを開けません")},
        {"missing file",
         {import, path("none.MKC"), page(1)},
         1,
         QStringLiteral("ファイルを開けません")},
        {"--scale 0", args(page(1), {"--scale", "0"}), 2, QStringLiteral("--scale は 1〜16")},
        {"--first 0", args(page(1), {"--first", "0"}), 2, QStringLiteral("--first は 1〜500")},
        {"--first 501", args(page(1), {"--first=501"}), 2, QStringLiteral("--first は 1〜500")},
        {"--per-page on sheet-import", args(page(1), {"--per-page", "5"}), 2,
         QStringLiteral("--per-page は sheet-import では使えません")},
        {"no SHEET", {import, pets}, 2, QStringLiteral("sheet-import の引数は FILE SHEET です")},
    };
    for (const Refusal& c : cases) {
        // After each refusal both character files and the folder's listing are compared, which
        // catches a changed file as well as a stray new one.
        expectRefused(c);
        EXPECT_TRUE(readFile(pets) == original) << c.what;
        EXPECT_TRUE(readFile(path("small.MKC")) == smallBytes) << c.what;
        EXPECT_EQ(files(), before) << c.what;
    }
}
