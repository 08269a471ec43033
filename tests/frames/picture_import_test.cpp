/*
 * Writes pictures to a temporary file, loads each into a WorkPicture, stores that as frame 5 of a
 * filled block, and compares both the frame's points and the bytes around it. Bitmaps are
 * assembled byte by byte from a Bmp description, which gives control over depth, row order,
 * palette and run-length data; other formats come from Qt's own writers. One fixed pattern with a
 * near-black point is shared by the builders and the checks. Refused pictures must fail while
 * loading, before a block is filled.
 */
#include "data/frame_pixels.h"
#include "frames/frame_drawing.h"
#include "frames/picture_loader.h"

#include "frames_test_support.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mokorin;

namespace {

// The test picture: a few black pixels on white, and a near-black one.
bool patternBlack(int x, int y) {
    // The diagonal, the top four points of the last column, and points 10 to 15 of row 12. The
    // shape has no symmetry, so a picture that arrives flipped, mirrored or turned does not match.
    return x == y || (x == 15 && y < 4) || (y == 12 && x > 9);
}
bool patternNearBlack(int x, int y) {
    // Lies off the black pattern, so a loader that goes by brightness instead of exact black sets
    // one point too many.
    return x == 3 && y == 0;
}

void le16(QByteArray& b, int v) {
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void le32(QByteArray& b, qint64 v) {
    // Lowest byte first, as bitmap files store numbers. Negative values come out in two's
    // complement: -16 becomes F0 FF FF FF, which the top-down height needs.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A hand-made bitmap file. `index(x, y)` gives palette indices (bpp <= 8) or
// is ignored; `rgb(x, y)` gives direct colours. Palette: 0 white, 1 black,
// 2 near-black (1, 1, 1), 3 red.
struct Bmp {
    // bytes() handles depths 1, 4, 8, 16, 24 and 32. Width and height go into the header even when
    // rle supplies the pixels, so a tiny file can announce a huge picture.
    int width = 16, height = 16, bpp = 24;
    bool topDown = false;
    int compression = 0; // 0 plain, 1 RLE8, 2 RLE4
    QByteArray rle;      // the coded pixel data for RLE
    std::vector<QRgb> palette = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(1, 1, 1),
                                 qRgb(255, 0, 0)};
    // Direct-colour depths use this too: bytes() looks up every plain pixel's colour in the
    // palette by this index, so the result must be a valid position there.
    std::function<int(int, int)> index = [](int x, int y) {
        return patternBlack(x, y) ? 1 : patternNearBlack(x, y) ? 2 : 0;
    };

    QByteArray bytes() const {
        // With a compression set, rle is written exactly as given and index is not asked at all.
        QByteArray pixels = rle;
        const bool indexed = bpp <= 8;
        if (compression == 0) {
            // Rows are padded to a multiple of four bytes: 16 pixels take 4 bytes at 1 bit, though
            // 2 would hold them, and 48 bytes at 24 bits.
            const int rowBytes = (width * bpp + 31) / 32 * 4;
            for (int r = 0; r < height; ++r) {
                // Bitmaps normally start with the bottom row, so file row 0 of a 16-row picture
                // holds y = 15.
                const int y = topDown ? r : height - 1 - r;
                QByteArray row(rowBytes, 0);
                for (int x = 0; x < width; ++x) {
                    const int i = index(x, y);
                    const QRgb c = palette[std::size_t(i)];
                    switch (bpp) {
                    // The leftmost pixel takes the highest bit: x = 9 lands in byte 1, bit 6. At
                    // four bits, even columns take the upper half of the byte.
                    case 1: row[x / 8] = char(row[x / 8] | (i << (7 - x % 8))); break;
                    case 4: row[x / 2] = char(row[x / 2] | (i << (x % 2 ? 0 : 4))); break;
                    case 8: row[x] = char(i); break;
                    case 16: {
                        // Five bits for each channel. The lower three bits are dropped, which
                        // turns (1, 1, 1) into (0, 0, 0).
                        const int v =
                            (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
                        row[2 * x] = char(v & 0xFF);
                        row[2 * x + 1] = char(v >> 8);
                        break;
                    }
                    default: {
                        // Three or four bytes per pixel in the order blue, green, red; the fourth
                        // byte of a 32-bit pixel is set to 0xFF.
                        const int n = bpp / 8;
                        row[n * x] = char(qBlue(c));
                        row[n * x + 1] = char(qGreen(c));
                        row[n * x + 2] = char(qRed(c));
                        if (n == 4)
                            row[n * x + 3] = char(0xFF);
                    }
                    }
                }
                pixels += row;
            }
        }
        QByteArray pal;
        if (indexed) {
            // Writes a full palette for the depth: 2 entries at 1 bit, 256 at 8 bits. Positions
            // beyond the given colours become light grey, which is never black.
            for (int i = 0; i < (1 << bpp); ++i) {
                const QRgb c =
                    i < int(palette.size()) ? palette[std::size_t(i)] : qRgb(200, 200, 200);
                pal.append(char(qBlue(c)))
                    .append(char(qGreen(c)))
                    .append(char(qRed(c)))
                    .append('\0');
            }
        }
        QByteArray f("BM");
        // File header, info header and palette come before the pixels: offset 54 at 24 bits, and
        // 54 + 1024 = 1078 at 8 bits.
        const int off = 14 + 40 + int(pal.size());
        le32(f, off + pixels.size());
        le32(f, 0);
        le32(f, off);
        le32(f, 40);
        le32(f, width);
        // A negative height tells the reader that the top row comes first; it must agree with the
        // row order chosen above.
        le32(f, topDown ? -height : height);
        le16(f, 1);
        le16(f, bpp);
        le32(f, compression);
        le32(f, pixels.size());
        le32(f, 2835);
        le32(f, 2835);
        // Zero as the number of colours used means the full palette of the depth, which is what
        // pal holds.
        le32(f, 0);
        le32(f, 0);
        return f + pal + pixels;
    }
};

// RLE8 rows of the test pattern, bottom row first, each row as single-pixel
// literal-free runs, ending with end-of-bitmap.
QByteArray rle8Pattern(bool fourBit) {
    // Rows go from y = 15 up to y = 0 because run-length bitmaps are stored bottom row first.
    QByteArray out;
    for (int y = 15; y >= 0; --y) {
        int x = 0;
        while (x < 16) {
            const int i = patternBlack(x, y) ? 1 : patternNearBlack(x, y) ? 2 : 0;
            // Stretches the run over neighbours with the same index. Row 12 becomes ten white and
            // six black points: 0A 00 06 01 in RLE8, 0A 00 06 11 in RLE4.
            int n = 1;
            while (x + n < 16 && (patternBlack(x + n, y)       ? 1
                                  : patternNearBlack(x + n, y) ? 2
                                                               : 0) == i)
                ++n;
            // A count, then the colour. In RLE4 the colour byte holds two pixels that alternate
            // along the run, so the index is put in both halves.
            out.append(char(n)).append(char(fourBit ? (i << 4 | i) : i));
            x += n;
        }
        // Zero followed by zero ends the row; zero followed by one, after the loop, ends the
        // bitmap.
        out.append('\0').append('\0');
    }
    out.append('\0').append('\1');
    return out;
}

// The size stays 16 x 16 with the default palette and pattern; callers change those fields on the
// result before calling bytes().
Bmp makeBmp(int bpp, int compression = 0, QByteArray rle = {}, bool topDown = false) {
    Bmp b;
    b.bpp = bpp;
    b.compression = compression;
    b.rle = std::move(rle);
    b.topDown = topDown;
    return b;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Names the format when Qt cannot write it, so a missing writer is not mistaken for a failed
    // import.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Takes only formats that store colours: on indexed ones setPixel would read these values as
// palette positions.
QImage patternImage(QImage::Format format) {
    QImage image(16, 16, format);
    image.fill(Qt::white);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (patternBlack(x, y))
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if (patternNearBlack(x, y))
                image.setPixel(x, y, qRgb(1, 1, 1));
        }
    }
    return image;
}

// Imports `bytes` saved as `name` into slot 5 of a block filled with 0x77.
Result<ImageBlock> importBytes(const QByteArray& bytes,
                               const QString& name = QStringLiteral("pic.bmp")) {
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    test::writeFile(path, bytes);
    WorkPicture picture;
    // A refusal returns here with the loader's error, before any block exists.
    if (Result<void> loaded = LoadPictureFile(path, picture); !loaded)
        return loaded.error();
    ImageBlock image{};
    // The filler lets expectFrame notice a write outside slot 5.
    image.fill(0x77);
    StoreFrame(picture, image, 5);
    return image;
}

// Works on blocks from importBytes, as it expects slot 5 and the 0x77 filler. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void expectFrame(const ImageBlock& image, const std::function<bool(int, int)>& black,
                 const char* what) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(framePixel(image, 5, x, y), black(x, y)) << what << " at " << x << "," << y;
    for (int i = 0; i < ImageBytes; ++i) {
        if (i < frameOffset(5) || i >= frameOffset(6)) {
            ASSERT_EQ(image[i], 0x77) << what << " byte " << i;
        }
    }
}

} // namespace

TEST(PictureImport, EveryBitmapKindGivesExactlyItsBlackPixels) {
    struct Case {
        const char* name;
        Bmp bmp;
    };
    // The order matters, since entries 0 and 3 are picked by position below. Compression 1 goes
    // with 8 bits and 2 with 4 bits, and the run-length data must be built for the same depth.
    std::vector<Case> cases = {
        {"1-bit", makeBmp(1)},
        {"4-bit", makeBmp(4)},
        {"8-bit", makeBmp(8)},
        {"16-bit", makeBmp(16)},
        {"24-bit", makeBmp(24)},
        {"32-bit", makeBmp(32)},
        {"24-bit top-down", makeBmp(24, 0, {}, true)},
        {"RLE8", makeBmp(8, 1, rle8Pattern(false))},
        {"RLE4", makeBmp(4, 2, rle8Pattern(true))},
    };
    // One bit holds no third colour, and 16-bit colour turns (1, 1, 1) into
    // black: those two show only white and black.
    for (const int i : {0, 3})
        cases[std::size_t(i)].bmp.index = [](int x, int y) { return patternBlack(x, y) ? 1 : 0; };
    for (const Case& c : cases) {
        const auto image = importBytes(c.bmp.bytes());
        ASSERT_TRUE(image.ok()) << c.name;
        expectFrame(*image, patternBlack, c.name);
    }
}

TEST(PictureImport, OnlyPureBlackCountsAndSizesAreNotScaled) {
    // A 1-bit bitmap whose palette holds no black: nothing is set.
    Bmp darkBlue = makeBmp(1);
    darkBlue.index = [](int x, int y) { return patternBlack(x, y) ? 1 : 0; };
    // Index 1 is still used for the pattern but now means dark blue, so a loader that took index 1
    // for black would be caught.
    darkBlue.palette = {qRgb(255, 255, 255), qRgb(0, 0, 40)};
    auto image = importBytes(darkBlue.bytes());
    ASSERT_TRUE(image);
    expectFrame(
        *image, [](int, int) { return false; }, "no black in palette");

    // 32 x 32: its top-left 16 x 16. 8 x 8: the rest stays clear.
    QImage big(32, 32, QImage::Format_RGB32);
    big.fill(Qt::black);
    // One white point shows where the picture is cut and that it keeps its size: halved to 16 x
    // 16, the point would move to (1, 1).
    big.setPixel(2, 3, qRgb(255, 255, 255));
    image = importBytes(encoded(big, "BMP"));
    ASSERT_TRUE(image);
    expectFrame(
        *image, [](int x, int y) { return !(x == 2 && y == 3); }, "32x32");

    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::black);
    image = importBytes(encoded(small, "BMP"));
    ASSERT_TRUE(image);
    expectFrame(
        *image, [](int x, int y) { return x < 8 && y < 8; }, "8x8");
}

TEST(PictureImport, OtherFormatsAreChosenByContent) {
    QImage withAlpha = patternImage(QImage::Format_ARGB32);
    // The pattern is clear at (0, 15), so a loader that ignored alpha would read black here.
    withAlpha.setPixel(0, 15, qRgba(0, 0, 0, 0)); // transparent black shows the background
    struct Case {
        const char* name;
        QByteArray bytes;
        QString fileName;
    };
    // Several names contradict their contents. ".MMP" in capitals does not select the raw format,
    // so that file is judged by its bytes as well.
    const Case cases[] = {
        {"PNG with transparency", encoded(withAlpha, "PNG"), QStringLiteral("a.png")},
        {"PNG named .bmp", encoded(withAlpha, "PNG"), QStringLiteral("b.bmp")},
        {"BMP named .png", makeBmp(8).bytes(), QStringLiteral("c.png")},
        {"ICO", encoded(patternImage(QImage::Format_ARGB32), "ICO"), QStringLiteral("d.ico")},
        {"BMP named .MMP", makeBmp(24).bytes(), QStringLiteral("e.MMP")},
    };
    for (const Case& c : cases) {
        const auto image = importBytes(c.bytes, c.fileName);
        ASSERT_TRUE(image.ok()) << c.name;
        expectFrame(*image, patternBlack, c.name);
    }
}

TEST(PictureImport, DamagedOrUnlistedPicturesAreRefused) {
    const QByteArray good = makeBmp(24).bytes();
    const QByteArray goodRle = makeBmp(8, 1, rle8Pattern(false)).bytes();
    // A complete 16 x 16 pixmap, so its refusal comes from the format and not from damage.
    QByteArray ppm("P6 16 16 255\n");
    ppm += QByteArray(16 * 16 * 3, '\0');
    QByteArray badHeader = good;
    // Byte 14 follows the 14-byte file header and is the low byte of the info header's size,
    // normally 40.
    badHeader[14] = 41; // no such info header size

    constexpr auto Damaged = ErrorKind::DamagedPicture;
    constexpr auto Unsupported = ErrorKind::UnsupportedFormat;
    struct Case {
        const char* name;
        QByteArray bytes;
        ErrorKind refusal;
    };
    // Contents recognised as a picture format but broken are damaged; contents not accepted as any
    // listed format are unsupported. In the run-length cases, dropping two bytes removes the end
    // mark, 0x11 starts a run of 17 in a row of 16, and 00 05 promises five literal pixels but two
    // follow.
    const Case cases[] = {
        {"bitmap cut short", good.left(good.size() - 10), Damaged},
        {"RLE without end of bitmap", goodRle.left(goodRle.size() - 2), Damaged},
        {"RLE run past the row", makeBmp(8, 1, QByteArray("\x11\x01\x00\x01", 4)).bytes(), Damaged},
        {"RLE literal cut", makeBmp(8, 1, QByteArray("\x00\x05\x01\x01", 4)).bytes(), Damaged},
        {"unknown info header", badHeader, Damaged},
        // The reader then answers no image format at all.
        {"JPEG that ends after its start marker", QByteArray("\xff\xd8\xff"), Damaged},
        {"portable pixmap", ppm, Unsupported},
        {"text", QByteArray("just some words"), Unsupported},
        {"empty", QByteArray(), Unsupported},
    };
    for (const Case& c : cases) {
        const auto image = importBytes(c.bytes);
        ASSERT_FALSE(image.ok()) << c.name;
        EXPECT_EQ(image.error().kind, c.refusal) << c.name;
    }
}

TEST(PictureImport, PicturesLargerThanTheLimitAreRefusedUnread) {
    Bmp huge = makeBmp(8, 1, QByteArray("\x00\x01", 2)); // nothing but "end of bitmap"
    // Only the header changes, as run-length data is written as given: the file has 1080 bytes and
    // announces over 31 million pixels.
    huge.width = huge.height = 5600;
    const auto png = [](int w, int h) {
        // One bit per point keeps these long pictures small.
        QImage image(w, h, QImage::Format_Mono);
        image.fill(1);
        return encoded(image, "png");
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"run-length bitmap of 5600 x 5600", huge.bytes()},
        {"PNG one pixel too wide", png(MaxPictureSide + 1, 16)},
        {"PNG one pixel too tall", png(16, MaxPictureSide + 1)},
    };
    for (const Case& c : cases) {
        const auto image = importBytes(c.bytes);
        ASSERT_FALSE(image.ok()) << c.name;
        EXPECT_EQ(image.error().kind, ErrorKind::PictureTooLarge) << c.name;
        EXPECT_EQ(image.error().limit, MaxPictureSide) << c.name;
    }
    // A side of exactly the limit is still accepted, so the check is "greater than", not "at
    // least".
    EXPECT_TRUE(importBytes(png(MaxPictureSide, 16)).ok());
}

TEST(PictureImport, SkippedRunLengthPixelsTakePaletteColourZero) {
    // Row 0 (the bottom) paints two black pixels, then everything is skipped.
    const Bmp bmp = makeBmp(8, 1, QByteArray("\x02\x01\x00\x01", 4));
    for (int round = 0; round < 3; ++round) { // the reader's buffer would differ each time
        const auto image = importBytes(bmp.bytes());
        ASSERT_TRUE(image);
        expectFrame(
            *image, [](int x, int y) { return y == 15 && x < 2; }, "skipped pixels");
    }
}
