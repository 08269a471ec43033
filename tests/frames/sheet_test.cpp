// Contact sheets: pages, their recorded layout, and pages read back into the
// pets they show.

#include "data/frame_pixels.h"
#include "frames/picture_loader.h"
#include "frames/sheet.h"

#include "frames_test_support.h"
#include "support/sheet_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mokorin;
using namespace mokorin::test;

namespace {

std::unique_ptr<PetTable> noiseTable(int count, unsigned seed) {
    auto table = makeStartupTable();
    table->PetCount = count;
    for (int p = 1; p <= count; ++p) {
        table->PetImage[static_cast<std::size_t>(p)] = noiseImage(seed + static_cast<unsigned>(p));
    }
    return table;
}

QImage withoutText(const QImage& sheet) {
    QImage plain(sheet.size(), sheet.format());
    for (int y = 0; y < sheet.height(); ++y) {
        std::copy_n(sheet.constScanLine(y), sheet.bytesPerLine(), plain.scanLine(y));
    }
    return plain;
}

} // namespace

TEST(Sheet, PagesCoverEveryPetOnce) {
    struct Case {
        int count;
        int perPage;
        std::vector<std::pair<int, int>> pages;
    };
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
    const SheetLayout layout{.scale = 2, .firstPet = 3, .lastPet = 5, .petCount = 7};
    const QImage sheet = drawSheet(*table, layout);
    ASSERT_EQ(sheet.size(), sheetSize(layout));
    const Result<QByteArray> png = encodePicture(sheet, "png");
    ASSERT_TRUE(png.ok());
    const Result<QImage> back = decodePicture(*png, {.maxSide = MaxSheetSide});
    ASSERT_TRUE(back.ok());
    const auto recorded = recordedSheetLayout(*back);
    ASSERT_TRUE(recorded.ok());
    EXPECT_EQ(*recorded, std::optional<SheetLayout>(layout));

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
        for (int row = 0; row < 4; ++row) {
            for (int s = 0; s < FrameCount; ++s) {
                const QPoint at = sheetFrameTopLeft(scale, row, s);
                for (int y = 0; y < 16 * scale; ++y) {
                    for (int x = 0; x < 16 * scale; ++x) {
                        if (x % scale != centre || y % scale != centre) {
                            const QPoint p = at + QPoint(x, y);
                            sheet.setPixel(p, 255 - qGray(sheet.pixel(p)));
                        }
                    }
                }
            }
        }

        // Pet 3 differs in every frame, pet 4 only in frame 6's pixels and
        // frame 2's header; the pets not shown differ everywhere.
        auto table = noiseTable(6, 20);
        table->PetImage[1] = noiseImage(91);
        table->PetImage[3] = noiseImage(93);
        table->PetImage[6] = noiseImage(96);
        table->PetImage[4][static_cast<std::size_t>(framePixelByte(6, 11, 3))] ^= 0x08;
        table->PetImage[4][static_cast<std::size_t>(frameOffset(2))] = 0;
        const auto before = std::make_unique<PetTable>(*table);

        const Result<int> changed = importSheet(*table, sheet);
        ASSERT_TRUE(changed.ok()) << static_cast<int>(changed.error().flaw);
        EXPECT_EQ(*changed, FrameCount + 1);
        for (int p = 1; p <= 6; ++p) {
            for (int s = 0; s < FrameCount; ++s) {
                const auto frame = [&](const PetTable& t) {
                    const auto at =
                        t.PetImage[static_cast<std::size_t>(p)].begin() + frameOffset(s);
                    return std::vector<std::uint8_t>(at, at + FrameBytes);
                };
                std::vector<std::uint8_t> want = frame(*before);
                const bool written = p == 3 || (p == 4 && s == 6);
                if (written) {
                    const auto source =
                        drawn->PetImage[static_cast<std::size_t>(p)].begin() + frameOffset(s);
                    want.assign(source, source + FrameBytes);
                    want[0] = 16;
                    want[1] = 0;
                    want[2] = 16;
                    want[3] = 0;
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
    const auto recording = [&](const char* key, const char* value) {
        QImage changed = sheet;
        changed.setText(QString::fromUtf8(key), QString::fromUtf8(value));
        return changed;
    };
    QImage cropped = sheet.copy(0, 0, w, h - 1);
    for (const QString& key : sheet.textKeys()) {
        cropped.setText(key, sheet.text(key));
    }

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
        EXPECT_EQ(e.width, c.sheet.width());
        EXPECT_EQ(e.height, c.sheet.height());
        EXPECT_TRUE(
            std::equal(table->PetImage.begin(), table->PetImage.end(), before->PetImage.begin()));
    }
}
