// mkctool's frame commands: import, export, the contact sheet and the
// animations as a GIF, run as a user would and checked against the character file's bytes.

#include "mkctool_test_support.h"
#include "support/pet_tables.h"

#include "data/frame_pixels.h"
#include "frames/anim_gif.h"
#include "frames/picture_loader.h"
#include "io/chara_file_io.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <algorithm>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Asymmetric, so a transposed or mirrored frame shows.
bool patternBlack(int x, int y) {
    // For example (12, 3) is black and its transpose (3, 12) clear; (0, 0) is black while its
    // mirror images (15, 0) and (0, 15) are clear.
    return x == y || (y == 3 && x > 8) || (x == 14 && y >= 10);
}

// The format is passed in because a buffer has no file name from which Qt could work it out.
QByteArray encodeImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray monoBmp() {
    QImage image(FrameSide, FrameSide, QImage::Format_Mono);
    // In an indexed image setPixel takes a position in this table and not a colour, so index 1 has
    // to be the black entry for the loop below.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            image.setPixel(x, y, patternBlack(x, y) ? 1 : 0);
        }
    }
    return encodeImage(image, "BMP");
}

// The pattern plus a near-black point and a grey one, which must stay clear.
QByteArray greyPng() {
    QImage image(FrameSide, FrameSide, QImage::Format_RGB32);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            image.setPixel(x, y, patternBlack(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    // The pattern leaves both (5, 0) and (0, 9) clear, so an import that took dark colours for
    // black would add a point at either place.
    image.setPixel(5, 0, qRgb(1, 1, 1));
    image.setPixel(0, 9, qRgb(40, 40, 40));
    return encodeImage(image, "PNG");
}

// Builds the raw form by hand, without the library's pixel functions: the header, then the upper
// eight rows and the lower eight, 16 bytes each, one byte per column.
QByteArray rawPicture() {
    QByteArray bytes(reinterpret_cast<const char*>(StoredFrameHeader.data()), FrameHeaderBytes);
    for (int band = 0; band < 2; ++band) {
        for (int x = 0; x < FrameSide; ++x) {
            int column = 0;
            for (int k = 0; k < 8; ++k) {
                // The lowest bit is the top row of the band. In the lower band, column 14 is black
                // from y = 10 to 15, which sets bits 2 to 7 and gives 0xFC; in the upper band it
                // is black at y = 3 alone, which gives 0x08.
                column |= patternBlack(x, 8 * band + k) << k;
            }
            bytes.append(char(column));
        }
    }
    return bytes;
}

// Brings a frame to the state an import of the pattern should leave. The header is stamped too,
// and clear pixels are written as well as black ones, so nothing of the frame's former content
// remains.
void putPattern(ImageBlock& image, int slot) {
    stampFrameHeader(image, slot);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            setFramePixel(image, slot, x, y, patternBlack(x, y));
        }
    }
}

// The frame's stored bytes after its header, which differs between a frame that was imported and
// one that was not.
QByteArray framePixelBytes(const ImageBlock& image, int slot) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + frameOffset(slot) +
                          FrameHeaderBytes,
                      FrameBytes - FrameHeaderBytes);
}

// Three pets with every byte in use; pet 1's frame 2 was never imported
// (zeros where the 16 x 16 header goes).
class MkcFrames : public MkcTool {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        table = makeStartupTable();
        table->PetCount = 3;
        for (int p = 1; p <= 3; ++p) {
            // Starts at 2 because the first two bytes of the parameter block hold the record's
            // length, which has to stay right for the file to be readable. The p * 5 makes the
            // same byte differ from pet to pet, so a write to the wrong pet shows.
            for (int i = 2; i < ParamBytes; ++i) {
                table->setParamByte(p, i, static_cast<std::uint8_t>((i * 29 + p * 5) & 0xFF));
            }
            for (int i = 0; i < ImageBytes; ++i) {
                table->setImageByte(p, i, static_cast<std::uint8_t>((i * 13 + p * 7) & 0xFF));
            }
        }
        // The export test reads this frame, to check that the file it writes gets a proper header
        // even when the stored one is empty.
        for (int i = 0; i < FrameHeaderBytes; ++i) {
            table->setImageByte(1, frameOffset(2) + i, 0);
        }
        pets = path("pets.MKC");
        ASSERT_TRUE(WriteCharaFile(pets, *table).ok());
        original = readFile(pets);
    }

    // A fresh copy for each expected result, so that changes made for one case do not reach the
    // table the others start from.
    std::unique_ptr<PetTable> copyOfTable() const { return std::make_unique<PetTable>(*table); }

    QStringList files() const {
        // Folders are listed too, as a refusal must not create one either, and one test puts a
        // folder among its inputs.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<PetTable> table;
    QString pets;
    QByteArray original;
};

} // namespace

TEST_F(MkcFrames, ImportChangesOnlyThatFrame) {
    struct Case {
        const char* what;
        const char* picture;
        QByteArray bytes;
        int pet;
        int slot;
        bool toCopy; // -o out.MKC rather than in place
    };
    // The three cases use different pets and slots, slot 0 and slot 8 among them.
    const Case cases[] = {
        {"1-bit BMP into a copy", "pic.bmp", monoBmp(), 2, 4, true},
        {"raw picture in place", "pic.mmp", rawPicture(), 3, 8, false},
        // Chosen by content, not name; only exact black counts.
        {"PNG called .dat with grey points", "pic.dat", greyPng(), 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An in-place import changes pets.MKC, so it is put back before each case. The copy is
        // removed for a similar reason: one left by an earlier case could pass for this case's
        // output.
        writeFile(pets, original);
        QFile::remove(path("out.MKC"));
        writeFile(path(c.picture), c.bytes);

        QStringList args = {QStringLiteral("frame-import"), pets, QString::number(c.pet),
                            QString::number(c.slot), path(c.picture)};
        if (c.toCopy) {
            args << QStringLiteral("-o") << path("out.MKC");
        }
        const ToolResult r = runTool(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

        auto expected = copyOfTable();
        // The expected file is the original table with this one frame replaced. Comparing the
        // complete encoding then covers the other frames, the other pets and the parameters as
        // well.
        putPattern(expected->PetImage[static_cast<std::size_t>(c.pet)], c.slot);
        EXPECT_EQ(readFile(c.toCopy ? path("out.MKC") : pets), encode(*expected));
        if (c.toCopy) {
            EXPECT_EQ(readFile(pets), original) << "-o changed the input";
        }
    }
}

TEST_F(MkcFrames, ExportedFramesImportBackUnchanged) {
    const ImageBlock& source = table->PetImage[1];
    // Pet 1's frame with the zeroed header.
    const int slot = 2;
    // An upper-case extension is accepted for BMP, while the raw format needs ".mmp" in lower
    // case; the refusals below check that side.
    for (const char* name : {"f.png", "f.BMP", "f.mmp"}) {
        SCOPED_TRACE(name);
        const QString out = path(name);
        const ToolResult r = runTool({QStringLiteral("frame-export"), pets, QStringLiteral("1"),
                                      QString::number(slot), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

        // Qt has no reader for the raw form, so its bytes are compared directly: width and height,
        // 16 each as little-endian words, then the stored pixel bytes as they are.
        if (out.endsWith(QLatin1String(".mmp"))) {
            EXPECT_EQ(readFile(out),
                      QByteArray("\x10\x00\x10\x00", 4) + framePixelBytes(source, slot));
        } else {
            const QImage image(out);
            ASSERT_EQ(image.size(), QSize(FrameSide, FrameSide));
            for (int y = 0; y < FrameSide; ++y) {
                for (int x = 0; x < FrameSide; ++x) {
                    // The mask drops the alpha byte, so that just the colour is compared.
                    const QRgb want = framePixel(source, slot, x, y) ? 0x000000 : 0xFFFFFF;
                    ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, want) << x << "," << y;
                }
            }
        }

        // The picture goes to another pet and another slot, so finding the same pixels there
        // cannot be due to what the target held before.
        const ToolResult back =
            runTool({QStringLiteral("frame-import"), pets, QStringLiteral("3"), QStringLiteral("7"),
                     out, QStringLiteral("-o"), path("back.MKC")});
        ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
        auto expected = copyOfTable();
        ImageBlock& target = expected->PetImage[3];
        const QByteArray pixels = framePixelBytes(source, slot);
        // The source frame has zeros for its header, but the import writes a proper one, so only
        // the pixel bytes are copied from the source.
        stampFrameHeader(target, 7);
        std::copy(pixels.begin(), pixels.end(), target.begin() + frameOffset(7) + FrameHeaderBytes);
        EXPECT_EQ(readFile(path("back.MKC")), encode(*expected));
    }
}

TEST_F(MkcFrames, RefusalsWriteNothing) {
    writeFile(path("text.png"), "not a picture\n");
    writeFile(path("PIC.MMP"), rawPicture()); // only ".mmp" is read as raw
    writeFile(path("pic.bmp"), monoBmp());
    // Listed after the inputs are in place, so any name that appears later came from the tool.
    const QStringList before = files();

    const QString import = QStringLiteral("frame-import");
    const QString exportFrame = QStringLiteral("frame-export");
    const QString sheet = QStringLiteral("sheet");
    const QString out = path("out.MKC");
    const QString pic = path("pic.bmp");
    // PET and SLOT are passed as text so that the cases can hold what is not a valid number, such
    // as "1x" or "-1".
    const auto importArgs = [&](const char* pet, const char* slot, const QString& picture) {
        return QStringList{import, pets, QString::fromUtf8(pet), QString::fromUtf8(slot), picture};
    };
    const auto exportArgs = [&](const char* pet, const char* slot, const char* name) {
        return QStringList{exportFrame, pets, QString::fromUtf8(pet), QString::fromUtf8(slot),
                           path(name)};
    };
    const auto sheetArgs = [&](const char* name, const QStringList& more) {
        return QStringList{sheet, pets, path(name)} + more;
    };
    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
    };
    // Status 2 is for arguments the command does not accept, 1 for files that cannot be read or
    // written. A PET beyond the count gives 2 even though the count comes from the file. The
    // limits are tried one step outside: the file has 3 pets, so 4 is refused, slots run from 0 to
    // 8, and scales from 1 to 16. Options appear both as "--scale 0" and as "--scale=17", since
    // the two spellings have to be refused alike.
    const Case cases[] = {
        {"text file as a picture", importArgs("1", "0", path("text.png")), 1},
        {"upper-case .MMP", importArgs("1", "0", path("PIC.MMP")), 1},
        {"missing picture", importArgs("1", "0", path("none.bmp")), 1},
        {"missing character file",
         {import, path("none.MKC"), QStringLiteral("1"), QStringLiteral("0"), pic},
         1},
        {"text file into a copy", importArgs("1", "0", path("text.png")) + QStringList{"-o", out},
         1},
        {"PET 0", importArgs("0", "0", pic), 2},
        {"PET past the pet count", importArgs("4", "0", pic), 2},
        {"PET not a number", importArgs("1x", "0", pic), 2},
        {"SLOT 9", importArgs("1", "9", pic), 2},
        {"SLOT negative", importArgs("1", "-1", pic), 2},
        {"no PICTURE", {import, pets, QStringLiteral("1"), QStringLiteral("0")}, 2},
        {"-o twice", importArgs("1", "0", pic) + QStringList{"-o", out, "-o", path("b.MKC")}, 2},
        {"--scale on frame-import", importArgs("1", "0", pic) + QStringList{"--scale", "2"}, 2},
        {"export as GIF", exportArgs("1", "0", "f.gif"), 2},
        {"export as upper-case .MMP", exportArgs("1", "0", "f.MMP"), 2},
        {"export without an extension", exportArgs("1", "0", "f"), 2},
        {"export PET past the pet count", exportArgs("4", "0", "f.png"), 2},
        {"export SLOT 9", exportArgs("1", "9", "f.mmp"), 2},
        {"export into a missing folder", exportArgs("1", "0", "no/such/f.png"), 1},
        {"-o on frame-export", exportArgs("1", "0", "f.png") + QStringList{"-o", out}, 2},
        {"scale 0", sheetArgs("s.png", {"--scale", "0"}), 2},
        {"scale 17", sheetArgs("s.png", {"--scale=17"}), 2},
        {"scale not a number", sheetArgs("s.png", {"--scale", "2x"}), 2},
        {"per-page 0", sheetArgs("s.png", {"--per-page", "0"}), 2},
        {"per-page not a number", sheetArgs("s.png", {"--per-page=-1"}), 2},
        {"--first on sheet", sheetArgs("s.png", {"--first", "1"}), 2},
        {"sheet not PNG", sheetArgs("s.bmp", {}), 2},
        {"-o on sheet", sheetArgs("s.png", {"-o", out}), 2},
        {"sheet into a missing folder", sheetArgs("no/such/s.png", {}), 1},
        {"sheet of a missing file", {sheet, path("none.MKC"), path("s.png")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most of the imports here have no -o and would write to pets.MKC itself, hence the
        // comparison of its bytes after each run.
        const ToolResult r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(readFile(pets), original);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(MkcFrames, AnUnreadablePictureIsRefusedWithItsReason) {
    const QByteArray bmp = monoBmp();
    writeFile(path("text.png"), "not a picture\n");
    // Cuts pixel data off the end and leaves the BMP header whole, so the format is still
    // recognised and the reason has to be damage, not an unsupported format. A 16-pixel row of a
    // 1-bit BMP takes 4 bytes, so 8 bytes are two rows.
    writeFile(path("cut.bmp"), bmp.left(bmp.size() - 8));
    // The pixels alone need 32 bytes, so 20 are too few whatever the header says.
    writeFile(path("cut.mmp"), rawPicture().left(20));
    // One pixel over the limit in width and an ordinary height, so the width alone is the cause.
    QImage wide(MaxPictureSide + 1, FrameSide, QImage::Format_Mono);
    // A new QImage has undefined pixels until it is filled.
    wide.fill(0);
    writeFile(path("wide.png"), encodeImage(wide, "PNG"));
    {
        // Sparse: refused by its size before a byte of it is read.
        QFile big(path("big.png"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte past the limit. The enclosing block closes the file before the tool is run.
        ASSERT_TRUE(big.resize(MaxPictureFileBytes + 1));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QStringList before = files();

    struct Case {
        const char* what;
        const char* picture;
        QString reason; // in stderr, after the picture's name
    };
    const Case cases[] = {
        {"not found", "none.png",
         QStringLiteral("ファイルを開けません（そのファイルまたはフォルダがありません）")},
        {"unreadable: a folder", "folder.png",
         QStringLiteral("ファイルを開けません（ファイルではなくフォルダです）")},
        {"unsupported format", "text.png", QStringLiteral("対応していない画像の形式です")},
        {"damaged bitmap", "cut.bmp", QStringLiteral("画像が壊れています")},
        {"damaged raw picture", "cut.mmp", QStringLiteral("画像が壊れています")},
        {"wider than the limit", "wide.png",
         QStringLiteral("画像が大きすぎます（幅か高さが %1 ピクセル").arg(MaxPictureSide + 1)},
        {"file over the limit", "big.png",
         QStringLiteral("ファイルが大きすぎます（%1 バイト）").arg(MaxPictureFileBytes + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString picture = path(c.picture);
        const ToolResult r = runTool({QStringLiteral("frame-import"), pets, QStringLiteral("1"),
                                      QStringLiteral("0"), picture});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        const QString err = QString::fromUtf8(r.err);
        // The reason has to follow the picture's full path directly. For the wide picture the
        // expected text stops after the width, so the rest of that message is left open.
        EXPECT_TRUE(
            err.contains(picture + QStringLiteral(" を画像として読み込めません: ") + c.reason))
            << r.err.toStdString();
        EXPECT_EQ(readFile(pets), original);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(MkcFrames, SheetDrawsEveryFrameInItsCell) {
    // The layout: 1-pixel grid lines, a 48-pixel label column, a 20-pixel
    // caption row, columns at least 60 pixels wide with the frame centred.
    struct Case {
        QStringList options;
        int scale;
    };
    // Scale 4 is the default. It makes frames 64 pixels wide, more than the 60-pixel minimum,
    // while scales 2 and 1 give 32 and 16 and so have to be centred in a 60-pixel column.
    const Case cases[] = {
        {{}, 4},
        {{"--scale", "2"}, 2},
        {{"--scale=1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const QString out = path("sheet.png");
        const ToolResult r = runTool(QStringList{QStringLiteral("sheet"), pets, out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();

        const QImage sheet(out);
        const int side = FrameSide * c.scale;
        const int column = std::max(side, 60);
        // The first 1 in each sum is the outer line, the last the closing line; each column or row
        // brings one line of its own. With nine frames and three pets, scale 4 gives 50 + 9 * 65 =
        // 635 by 22 + 3 * 65 = 217, and scale 2 gives 50 + 9 * 61 = 599 by 22 + 3 * 33 = 121.
        ASSERT_EQ(sheet.size(),
                  QSize(1 + 48 + FrameCount * (1 + column) + 1, 1 + 20 + 3 * (1 + side) + 1));

        // Looks for one dark pixel, which shows that something is written in the cell without
        // depending on the font. The rectangles passed in lie inside the grid lines, so a line
        // cannot be taken for text.
        const auto hasText = [&](const QRect& cell) {
            // QRect's bottom() and right() are the last row and column inside the rectangle, hence
            // the <=.
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    if (qGray(sheet.pixel(x, y)) < 100) {
                        return true;
                    }
                }
            }
            return false;
        };
        // The 2 stands for the outer line and the line after the label column. At scale 4, slot 1
        // starts at 50 + 65 = 115.
        const auto columnX = [&](int slot) { return 2 + 48 + slot * (1 + column); };
        // Pets count from 1 and rows from 0.
        const auto rowY = [&](int pet) { return 2 + 20 + (pet - 1) * (1 + side); };
        for (int s = 0; s < FrameCount; ++s) {
            EXPECT_TRUE(hasText(QRect(columnX(s), 1, column, 20))) << "caption " << s;
        }
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(hasText(QRect(1, rowY(p), 48, side))) << "label of pet " << p;
            for (int s = 0; s < FrameCount; ++s) {
                // Centres the frame: at scale 2 the margin is (60 - 32) / 2 = 14, at scale 4 it is
                // 0.
                const int left = columnX(s) + (column - side) / 2;
                int wrong = 0;
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        // The division maps a block of scale by scale sheet pixels to one frame
                        // pixel: at scale 4, x from 4 to 7 is frame column 1.
                        const bool black = framePixel(table->PetImage[static_cast<std::size_t>(p)],
                                                      s, x / c.scale, y / c.scale);
                        // Adds 1 for each wrong pixel, so that a bad frame is reported once with
                        // its count and not pixel by pixel.
                        wrong += (sheet.pixel(left + x, rowY(p) + y) & 0xFFFFFF) !=
                                 (black ? 0x000000u : 0xFFFFFFu);
                    }
                }
                EXPECT_EQ(wrong, 0) << "pet " << p << " frame " << s;
            }
        }
    }
}

TEST_F(MkcFrames, AnimWritesTheEditorsBytes) {
    struct Case {
        QStringList options;
        int pet;
        int scale;
        int cell;
    };
    // The cell numbers follow the order of the captions, counted from 0: 正面 is 0, 怒り 1 and いやいや 5.
    // Without --only the GIF shows all of them, and without --scale it is drawn at 4. The scales 1
    // and 16 are the two ends of the range.
    const Case cases[] = {
        {{}, 1, 4, AllPreviewCells},
        {{"--scale", "1"}, 3, 1, AllPreviewCells},
        {{"--only", "怒り", "--scale=16"}, 2, 16, 1},
        {{"--only=いやいや"}, 2, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // The upper-case extension is accepted here. The name is the same for each case, so a
        // later run also has to replace the file already there.
        const QString out = path("anim.GIF");
        const ToolResult r = runTool(
            QStringList{QStringLiteral("anim"), pets, QString::number(c.pet), out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        // The library's encoder is the reference: this test checks that the tool passes on the
        // right pet, scale and cell, not what the GIF looks like.
        const Result<QByteArray> want =
            encodeAnimationGif(table->PetImage[static_cast<std::size_t>(c.pet)], c.scale, c.cell);
        ASSERT_TRUE(want.ok());
        EXPECT_EQ(readFile(out), *want);
        EXPECT_EQ(readFile(pets), original);
    }
}

TEST_F(MkcFrames, AnimRefusalsSayWhyAndWriteNothing) {
    const QStringList before = files();
    // PET stays text, so that "x" can be given as well as numbers out of range.
    const auto anim = [&](const char* pet, const char* name, const QStringList& more = {}) {
        return QStringList{QStringLiteral("anim"), pets, QString::fromUtf8(pet), path(name)} + more;
    };
    // 左向き is a plausible word but no caption, and "--only=0" checks that a cell's number is not
    // taken in place of its caption. Where a message ends in the value, the refusal also has to
    // repeat what the user typed. The last two cases fail on files and give status 1; the others
    // are wrong arguments and give 2.
    const Refusal cases[] = {
        {"PET 0", anim("0", "a.gif"), 2, "PET は 1 以上の整数で指定してください: 0"},
        {"PET not a number", anim("x", "a.gif"), 2, "PET は 1 以上の整数で指定してください: x"},
        {"PET past the pet count", anim("4", "a.gif"), 2, "ペット 4 はありません"},
        {"--only not a caption", anim("1", "a.gif", {"--only", "左向き"}), 2,
         "--only は 正面・怒り・笑い・眠り・食べる・いやいや のどれかで指定してください: 左向き"},
        {"--only a number", anim("1", "a.gif", {"--only=0"}), 2, "--only は"},
        {"scale 0", anim("1", "a.gif", {"--scale", "0"}), 2,
         "--scale は 1〜16 の整数で指定してください: 0"},
        {"scale 17", anim("1", "a.gif", {"--scale=17"}), 2,
         "--scale は 1〜16 の整数で指定してください: 17"},
        {"not a .gif name", anim("1", "a.png"), 2, "OUT.gif は .gif で終わる名前にしてください"},
        {"-o on anim", anim("1", "a.gif", {"-o", path("b.gif")}), 2, "-o は anim では使えません"},
        {"--only twice", anim("1", "a.gif", {"--only", "笑い", "--only", "眠り"}), 2,
         "--only は一度だけ指定してください"},
        {"--only on sheet",
         {"sheet", pets, path("s.png"), "--only", "笑い"},
         2,
         "--only は sheet では使えません"},
        {"into a missing folder", anim("1", "no/such/a.gif"), 1, "に書き込めません"},
        {"of a missing file",
         {"anim", path("none.MKC"), "1", path("a.gif")},
         1,
         "ファイルを開けません"},
    };
    for (const Refusal& c : cases) {
        expectRefused(c);
        // The missing-folder case counts here too: the folder "no" must not be created to make
        // room for the GIF.
        EXPECT_EQ(files(), before) << c.what;
    }
}
