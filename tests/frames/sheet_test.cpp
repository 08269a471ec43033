// Contact sheets: pages, their recorded layout, and pages read back into the
// pets they show.

#include "data/frame_pixels.h"
#include "frames/picture_loader.h"
#include "frames/sheet.h"

#include "frames_test_support.h"
#include "support/pet_tables.h"
#include "support/sheet_geometry.h"
#include "support/sheet_text.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Pets count from 1, so PetImage[0] is left as the startup table has it. Pet p gets the noise of
// seed + p; tests that build a table twice rely on equal seeds giving equal pictures.
std::unique_ptr<PetTable> noiseTable(int count, unsigned seed) {
    auto table = makeStartupTable();
    table->PetCount = count;
    for (int p = 1; p <= count; ++p) {
        table->PetImage[static_cast<std::size_t>(p)] = noiseImage(seed + static_cast<unsigned>(p));
    }
    return table;
}

// The CRC that PNG uses, without its final inversion; pngChunk inverts the result when it writes
// it.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k) {
            // The bracket is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
        }
    }
    return crc;
}

// A chunk of a PNG file: length, type, data and CRC.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const auto bigEndian = [](quint32 v) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.append(char((v >> shift) & 0xFF));
        }
        return bytes;
    };
    // The CRC covers type and data but not the length, and the length counts the data alone.
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(~crc32(typed));
}

// A PNG announcing `width` x `height` and holding no pixels to decode.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    QByteArray ihdr;
    for (const quint32 v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr.append(char((v >> shift) & 0xFF));
        }
    }
    ihdr.append(QByteArray("\x08\x06\x00\x00\x00", 5)); // 8-bit RGBA, not interlaced
    // The empty IDAT chunk keeps the file well formed up to the point of decoding, so its header
    // can be read although no pixel follows. The whole file has 57 bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", {}) +
           pngChunk("IEND", {});
}

} // namespace

TEST(Sheet, PagesCoverEveryPetOnce) {
    struct Case {
        int count;
        int perPage;
        std::vector<std::pair<int, int>> pages;
    };
    // The last page may be short, as with 250 pets by 100, but there is no empty page after an
    // exact fit.
    const Case cases[] = {
        {500, 100, {{1, 100}, {101, 200}, {201, 300}, {301, 400}, {401, 500}}},
        {250, 100, {{1, 100}, {101, 200}, {201, 250}}},
        {3, 100, {{1, 3}}},
        {100, 100, {{1, 100}}},
        {3, 1, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        const std::vector<SheetLayout> pages = sheetPages(c.count, 3, c.perPage);
        ASSERT_EQ(pages.size(), c.pages.size()) << c.count << " by " << c.perPage;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Each page records the pet count of the whole table, not the number of pets on the
            // page.
            EXPECT_EQ(pages[i], (SheetLayout{3, c.pages[i].first, c.pages[i].second, c.count}))
                << c.count << " by " << c.perPage << ", page " << i + 1;
        }
    }
}

TEST(Sheet, PageNamesAreNumberedBeforeTheExtension) {
    struct Case {
        const char* path;
        int page;
        int pages;
        const char* name;
    };
    // Numbers are padded to the width of the page total: page 3 of 12 is "03", page 7 of 100 is
    // "007". A single page keeps its name. Dots in directory names do not count, and a name that
    // is only ".png" has no extension, so the number goes at its end.
    const Case cases[] = {
        {"out.png", 1, 1, "out.png"},
        {"out.png", 1, 5, "out-1.png"},
        {"out.png", 5, 5, "out-5.png"},
        {"out.png", 3, 12, "out-03.png"},
        {"a.b/OUT.PNG", 7, 100, "a.b/OUT-007.PNG"},
        {"a.b/out", 2, 2, "a.b/out-2"},
        {"dir/.png", 1, 2, "dir/.png-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheetPagePath(QString::fromUtf8(c.path), c.page, c.pages),
                  QString::fromUtf8(c.name))
            << c.path << " " << c.page << "/" << c.pages;
    }
}

TEST(Sheet, LayoutSurvivesAsPngText) {
    const auto table = noiseTable(7, 10);
    // All four values differ, so two records swapped on writing or reading would be noticed.
    const SheetLayout layout{.scale = 2, .firstPet = 3, .lastPet = 5, .petCount = 7};
    const QImage sheet = drawSheet(*table, layout);
    ASSERT_EQ(sheet.size(), sheetSize(layout));
    const Result<QByteArray> png = encodePicture(sheet, "png");
    ASSERT_TRUE(png.ok());
    // Sheets are decoded with their own side limit in place of the default one.
    const Result<QImage> back = decodePicture(*png, {.maxSide = MaxSheetSide});
    ASSERT_TRUE(back.ok());
    const auto recorded = recordedSheetLayout(*back);
    ASSERT_TRUE(recorded.ok());
    EXPECT_EQ(*recorded, std::optional<SheetLayout>(layout));

    // A picture without records is not an error: the result is ok but holds no layout, so the
    // caller can fall back on hints.
    const auto none = recordedSheetLayout(withoutText(sheet));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
}

TEST(Sheet, ReadsBackOnlyTheFramesThatChanged) {
    for (const int scale : {1, 2, 5}) {
        SCOPED_TRACE(scale);
        const auto drawn = noiseTable(6, 20);
        const SheetLayout layout{.scale = scale, .firstPet = 2, .lastPet = 5, .petCount = 6};
        QImage sheet = drawSheet(*drawn, layout);
        // Everything but the centres of the frame points turned the other
        // way: only centres count.
        const int centre = scale / 2;
        // Four rows for pets 2 to 5; row 0 is the layout's first pet, not pet 1.
        for (int row = 0; row < 4; ++row) {
            for (int s = 0; s < FrameCount; ++s) {
                const QPoint at = sheetFrameTopLeft(scale, row, s);
                for (int y = 0; y < 16 * scale; ++y) {
                    for (int x = 0; x < 16 * scale; ++x) {
                        if (x % scale != centre || y % scale != centre) {
                            const QPoint p = at + QPoint(x, y);
                            // Turns black, grey 0, into 255 and white into 0.
                            sheet.setPixel(p, 255 - qGray(sheet.pixel(p)));
                        }
                    }
                }
            }
        }

        // Pet 3 differs in every frame, pet 4 only in frame 6's pixels and
        // frame 2's header; the pets not shown differ everywhere.
        auto table = noiseTable(6, 20);
        // Pets 1 and 6 are not on the sheet, so these changes must survive the import.
        table->PetImage[1] = noiseImage(91);
        table->PetImage[3] = noiseImage(93);
        table->PetImage[6] = noiseImage(96);
        // Flips a single bit of the pixel byte that holds point (11, 3), the smallest difference
        // that must still count as a change.
        table->PetImage[4][static_cast<std::size_t>(framePixelByte(6, 11, 3))] ^= 0x08;
        // Spoils only a header byte. The pixels still agree with the sheet, so frame 2 must
        // neither be counted nor rewritten, and this zero has to stay.
        table->PetImage[4][static_cast<std::size_t>(frameOffset(2))] = 0;
        // The import works in place, so a copy is needed to tell untouched frames from written
        // ones.
        const auto before = std::make_unique<PetTable>(*table);

        const Result<int> changed = importSheet(*table, sheet);
        ASSERT_TRUE(changed.ok()) << static_cast<int>(changed.error().flaw);
        // Nine frames of pet 3 and one of pet 4, ten in all.
        EXPECT_EQ(*changed, FrameCount + 1);
        for (int p = 1; p <= 6; ++p) {
            for (int s = 0; s < FrameCount; ++s) {
                const auto frame = [&](const PetTable& t) {
                    const auto at =
                        t.PetImage[static_cast<std::size_t>(p)].begin() + frameOffset(s);
                    return std::vector<std::uint8_t>(at, at + FrameBytes);
                };
                // By default a frame must stay byte for byte as it was, header included; only
                // written frames take the drawn pixels.
                std::vector<std::uint8_t> want = frame(*before);
                const bool written = p == 3 || (p == 4 && s == 6);
                if (written) {
                    const auto source =
                        drawn->PetImage[static_cast<std::size_t>(p)].begin() + frameOffset(s);
                    want.assign(source, source + FrameBytes);
                    // A written frame gets a proper header whatever bytes the source block had
                    // there.
                    stampFrameHeader(want);
                }
                EXPECT_EQ(frame(*table), want) << "pet " << p << " frame " << s;
            }
        }
    }
}

TEST(Sheet, ASheetThatDoesNotFitIsRefusedWhole) {
    const auto drawn = noiseTable(6, 30);
    const SheetLayout layout{.scale = 2, .firstPet = 2, .lastPet = 5, .petCount = 6};
    const QImage sheet = drawSheet(*drawn, layout);
    const QImage plain = withoutText(sheet);
    const int w = sheet.width();
    const int h = sheet.height();
    // Replaces one record on a copy of the sheet and leaves the others valid, so each such case
    // has a single fault.
    const auto recording = [&](const char* key, const char* value) {
        QImage changed = sheet;
        changed.setText(QString::fromUtf8(key), QString::fromUtf8(value));
        return changed;
    };
    QImage cropped = sheet.copy(0, 0, w, h - 1);
    // The records are put onto the cropped picture so that the size is the only thing wrong with
    // it.
    for (const QString& key : sheet.textKeys()) {
        cropped.setText(key, sheet.text(key));
    }

    // What value and limit hold depends on the flaw: the scale or first pet asked for against the
    // recorded one, a pet number against the count, or the width and height the layout calls for.
    struct Case {
        const char* what;
        QImage sheet;
        SheetHints hints;
        int petCount; // of the table read into
        Flaw flaw;
        std::int64_t value = 0;
        std::int64_t limit = 0;
        const char* key = ""; // the record at fault
    };
    // With hints alone the four rows count from the first pet: starting at 4 they reach pet 7 of
    // 6. A hint that contradicts a record is refused rather than preferred. Records are read
    // strictly: "2 " with a trailing space is no number, the scale ends at 16, and the last pet
    // must lie between the first pet and the recorded count.
    const Case cases[] = {
        {"no record, no scale", plain, {}, 6, Flaw::NoSheetLayout},
        {"no record, another scale", plain, {.scale = 3}, 6, Flaw::NotSheetAtScale, 3},
        {"no record, a row cut short",
         plain.copy(0, 0, w, h - 1),
         {.scale = 2},
         6,
         Flaw::NotSheetAtScale,
         2},
        {"no record, rows past the count",
         plain,
         {.scale = 2, .firstPet = 4},
         6,
         Flaw::PetPastCount,
         7,
         6},
        {"recorded, cut short", cropped, {}, 6, Flaw::SheetSizeDiffers, w, h},
        {"recorded, another scale asked", sheet, {.scale = 3}, 6, Flaw::SheetScaleDiffers, 3, 2},
        {"recorded, another first pet asked",
         sheet,
         {.firstPet = 1},
         6,
         Flaw::SheetFirstDiffers,
         1,
         2},
        {"recorded, pets past the count", sheet, {}, 4, Flaw::PetPastCount, 5, 4},
        {"scale 0",
         recording("mkc-sheet-scale", "0"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-scale"},
        {"scale 17",
         recording("mkc-sheet-scale", "17"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-scale"},
        {"scale with a space",
         recording("mkc-sheet-scale", "2 "),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-scale"},
        {"eight columns",
         recording("mkc-sheet-columns", "8"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-columns"},
        {"first pet 0",
         recording("mkc-sheet-first-pet", "0"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-first-pet"},
        {"last before first",
         recording("mkc-sheet-last-pet", "1"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-last-pet"},
        {"last past its count",
         recording("mkc-sheet-last-pet", "7"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-last-pet"},
        {"count 501",
         recording("mkc-sheet-pet-count", "501"),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-pet-count"},
        {"count missing",
         recording("mkc-sheet-pet-count", ""),
         {},
         6,
         Flaw::BadSheetLayout,
         0,
         0,
         "mkc-sheet-pet-count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Seed 40 gives other noise than the sheet's seed 30, so even one imported frame would
        // change the table.
        auto table = noiseTable(c.petCount, 40);
        const auto before = std::make_unique<PetTable>(*table);
        const Result<int> read = importSheet(*table, c.sheet, c.hints);
        ASSERT_FALSE(read.ok());
        const Error& e = read.error();
        EXPECT_EQ(e.kind, ErrorKind::UnfitPicture);
        EXPECT_EQ(e.flaw, c.flaw);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.limit, c.limit);
        EXPECT_EQ(e.detail, c.key);
        // The error reports the size of the picture as given, not the size expected of it.
        EXPECT_EQ(e.width, c.sheet.width());
        EXPECT_EQ(e.height, c.sheet.height());
        // Compares every picture block of the table, so a refusal that comes after some frames
        // were already written does not pass.
        EXPECT_TRUE(
            std::equal(table->PetImage.begin(), table->PetImage.end(), before->PetImage.begin()));
    }
}

TEST(Sheet, APictureLargerThanTheLargestPageIsRefusedFromItsHeader) {
    const QSize largest = largestSheetSize();
    // Fixed numbers, so a change to the page geometry that moves the limit is noticed here.
    ASSERT_EQ(largest, QSize(2363, 128522));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* what;
        QSize announced;
        ErrorKind kind;
        int value; // PictureTooLarge: the side over, and its limit
        int limit;
    };
    // 20,000 is within the height limit, so the width is the side reported. One pixel over either
    // side is refused by size, while the largest page gets past that check and fails only on its
    // missing pixels.
    const Case cases[] = {
        {"20,000 square", {20000, 20000}, ErrorKind::PictureTooLarge, 20000, largest.width()},
        {"one pixel too wide", largest + QSize(1, 0), ErrorKind::PictureTooLarge,
         largest.width() + 1, largest.width()},
        {"one pixel too tall", largest + QSize(0, 1), ErrorKind::PictureTooLarge,
         largest.height() + 1, largest.height()},
        // Passes the size check, so it is decoded: and it has no pixels.
        {"the largest page", largest, ErrorKind::DamagedPicture, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("forged.png"));
        const QByteArray png =
            pngHeaderOnly(quint32(c.announced.width()), quint32(c.announced.height()));
        // With so few bytes the size can only come from the header.
        EXPECT_LT(png.size(), 100);
        writeFile(file, png);
        EXPECT_EQ(announcedPictureSize(png), c.announced);
        const Result<QImage> sheet = loadSheet(file);
        ASSERT_FALSE(sheet.ok());
        EXPECT_EQ(sheet.error().kind, c.kind);
        // A damaged picture has no side to report, so value and limit are checked only for the
        // size refusals.
        if (c.kind == ErrorKind::PictureTooLarge) {
            EXPECT_EQ(sheet.error().value, c.value);
            EXPECT_EQ(sheet.error().limit, c.limit);
        }
    }
}

// Found by fuzzing: a GIF whose header tells no size, and which decodes
// wider than any page.
TEST(Sheet, APictureWhoseHeaderHidesItsSizeIsRefusedOnceDecoded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("hidden.gif"));
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhCmEsAdAAk4tJRjg5YSwBAGEAAAAAAAAAIK8=");
    writeFile(file, gif);
    // The announced width is within the limit, so the header check cannot refuse this file. Only a
    // second check on the decoded picture, 24842 pixels wide, can.
    EXPECT_LE(announcedPictureSize(gif).width(), largestSheetSize().width());
    const Result<QImage> sheet = loadSheet(file);
    ASSERT_FALSE(sheet.ok());
    EXPECT_EQ(sheet.error().kind, ErrorKind::PictureTooLarge);
    EXPECT_EQ(sheet.error().value, 24842);
    EXPECT_EQ(sheet.error().limit, largestSheetSize().width());
}

// A page comes back as its black points only: exactly the points Qt's own
// reader gives as opaque black, whatever the PNG's kind of pixel.
TEST(Sheet, BlackPointsReadRowByRowAgreeWithTheWholePicture) {
    // One opaque black among near misses: alpha just below full, fully transparent black, and one
    // step of red or blue. Any shortcut that looks at a single channel or skips alpha accepts one
    // of them.
    const QRgb colours[] = {qRgb(0, 0, 0),          qRgba(0, 0, 0, 254),    qRgba(0, 0, 0, 0),
                            qRgb(1, 0, 0),          qRgb(0, 0, 1),          qRgb(255, 255, 255),
                            qRgb(0x90, 0x90, 0x90), qRgba(255, 255, 255, 0)};
    struct Case {
        const char* what;
        QImage::Format format;
    };
    const Case cases[] = {
        {"ARGB", QImage::Format_ARGB32},
        {"RGB", QImage::Format_RGB32},
        {"indexed, alpha", QImage::Format_Indexed8},
        {"grey", QImage::Format_Grayscale8},
        {"grey, 16 bits", QImage::Format_Grayscale16},
        {"RGBA, 16 bits", QImage::Format_RGBA64},
        {"one bit", QImage::Format_Mono},
    };
    // At one bit per point, 37 columns fill four bytes and five bits of a fifth.
    const QSize size(37, 21); // rows that end mid-byte
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage drawn(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // There are eight colours and 7 shares no factor with 8, so any eight neighbours
                // in a row show all of them; the row term shifts the order from line to line.
                drawn.setPixel(x, y, colours[(x * 7 + y * 3) % std::size(colours)]);
            }
        }
        // Threshold dithering decides each point by itself instead of spreading the error over its
        // neighbours.
        QImage picture = c.format == QImage::Format_Indexed8 || c.format == QImage::Format_Mono
                             ? drawn.convertToFormat(c.format, Qt::ThresholdDither)
                             : drawn.convertToFormat(c.format);
        // The mask replaces the picture when a sheet is read, so the text records must come
        // through with it.
        picture.setText(QStringLiteral("mkc-sheet-scale"), QStringLiteral("3"));
        const Result<QByteArray> png = encodePicture(picture, "png");
        ASSERT_TRUE(png.ok());
        // The reference is read from the same PNG, not taken from the drawn colours: converting to
        // a format without alpha turns transparent black into plain black, and both readers must
        // then agree on that.
        const QImage whole = QImage::fromData(*png, "PNG");
        const Result<QImage> mask = decodeBlackMask(*png);
        ASSERT_TRUE(mask.ok());
        ASSERT_EQ(mask->size(), size);
        EXPECT_EQ(mask->text(QStringLiteral("mkc-sheet-scale")), QStringLiteral("3"));
        int black = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const bool expected = whole.pixel(x, y) == qRgb(0, 0, 0);
                black += expected;
                EXPECT_EQ(mask->pixel(x, y) == qRgb(0, 0, 0), expected) << x << "," << y;
            }
        }
        // Guards against an empty comparison: two pictures without a single black point would
        // agree as well.
        EXPECT_GT(black, 0);
    }
    // Bytes that are no PNG, and a PNG without pixel data, must give an error and not a blank
    // mask.
    for (const QByteArray& notPng : {QByteArray("BM"), pngHeaderOnly(4, 4)}) {
        EXPECT_FALSE(decodeBlackMask(notPng).ok());
    }
}
