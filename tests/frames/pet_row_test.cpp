// A pet's frames as picture files: a single frame exported, and the nine
// frames as one row drawn and read back.

#include "data/frame_pixels.h"
#include "frames/pet_row.h"
#include "frames/picture_loader.h"

#include "frames_test_support.h"
#include "support/pet_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// What reading a frame must give: the header 16, 0, 16, 0 and the pixels.
FrameData readBack(const ImageBlock& image, int slot) {
    // The header is stamped rather than taken from the block, so a block whose own header bytes
    // are zero or wrong still gives the frame a reader must produce.
    FrameData frame{};
    stampFrameHeader(frame);
    std::copy_n(image.begin() + frameOffset(slot) + FrameHeaderBytes, FrameBytes - FrameHeaderBytes,
                frame.begin() + FrameHeaderBytes);
    return frame;
}

} // namespace

TEST(FrameFile, FormatComesFromTheNameAndRawOnlyFromLowerCase) {
    struct Case {
        const char* name;
        std::optional<FrameFileFormat> format;
    };
    // PNG and BMP match in any letter case, raw only as ".mmp" exactly. "dir.mmp/a.Bmp" shows that
    // a directory's ending does not count, "a.png.txt" that only the last extension does, and
    // "png" that a bare word is no extension.
    const Case cases[] = {
        {"a.png", FrameFileFormat::Png}, {"a.PNG", FrameFileFormat::Png},
        {"a.bmp", FrameFileFormat::Bmp}, {"dir.mmp/a.Bmp", FrameFileFormat::Bmp},
        {"a.mmp", FrameFileFormat::Raw}, {"a.MMP", std::nullopt},
        {"a.Mmp", std::nullopt},         {"a.gif", std::nullopt},
        {"png", std::nullopt},           {"a.png.txt", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameFileFormatFor(QString::fromUtf8(c.name)), c.format) << c.name;
    }
}

TEST(FrameFile, EveryFormatHoldsTheFramePixels) {
    ImageBlock image = noiseImage(7);
    const int slot = 5;
    std::fill_n(image.begin() + frameOffset(slot), FrameHeaderBytes, 0); // never imported
    for (const FrameFileFormat format :
         {FrameFileFormat::Png, FrameFileFormat::Bmp, FrameFileFormat::Raw}) {
        SCOPED_TRACE(static_cast<int>(format));
        const Result<QByteArray> bytes = encodeFrame(image, slot, format);
        ASSERT_TRUE(bytes.ok());
        if (format == FrameFileFormat::Raw) {
            // The slot's header was zeroed above, yet 16, 0, 16, 0 is expected here, so encoding
            // has to write the header itself instead of copying the block's bytes.
            const FrameData want = readBack(image, slot);
            EXPECT_EQ(*bytes, QByteArray(reinterpret_cast<const char*>(want.data()), FrameBytes));
            continue;
        }
        EXPECT_EQ(detectPictureFormat(*bytes), format == FrameFileFormat::Png ? "png" : "bmp");
        const Result<QImage> picture = decodePicture(*bytes);
        ASSERT_TRUE(picture.ok());
        ASSERT_EQ(picture->size(), QSize(FrameSide, FrameSide));
        for (int y = 0; y < FrameSide; ++y) {
            for (int x = 0; x < FrameSide; ++x) {
                // A set point is black. qRgb gives alpha 255, so the comparison also demands that
                // the picture is opaque.
                const QRgb want =
                    framePixel(image, slot, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                ASSERT_EQ(picture->pixel(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(PetRow, EveryPointIsABlackOrWhiteBlockInSlotOrder) {
    const ImageBlock image = noiseImage(1);
    // 1 and 16 are the ends of the accepted range; 0 and 17, tried after the loop, lie just
    // outside it and give a null picture.
    for (const int scale : {1, 3, 16}) {
        const QImage row = renderPetRow(image, scale);
        ASSERT_EQ(row.size(), QSize(144 * scale, 16 * scale)) << scale;
        // Counted rather than asserted point by point: at scale 16 the row has 2304 x 256 pixels,
        // and one wrong block would flood the log.
        int wrong = 0;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                // At scale 3, picture column 100 is point 33 of the row, which is column 1 of slot
                // 2.
                const int px = x / scale;
                const bool black = framePixel(image, px / 16, px % 16, y / scale);
                wrong += row.pixel(x, y) != (black ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
    EXPECT_TRUE(renderPetRow(image, 0).isNull());
    EXPECT_TRUE(renderPetRow(image, 17).isNull());
}

TEST(PetRow, ReadsTheCentreOfEachBlockAtAnyScale) {
    const ImageBlock image = noiseImage(2);
    struct Case {
        int scale;
        QImage::Format format; // as a paint program might save it
    };
    const Case cases[] = {
        {1, QImage::Format_Grayscale8}, {2, QImage::Format_RGB32},    {3, QImage::Format_ARGB32},
        {5, QImage::Format_Mono},       {8, QImage::Format_Indexed8}, {16, QImage::Format_RGB888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // RGB32 comes first because setPixel takes a palette index, not a colour, on indexed
        // pictures.
        QImage row = renderPetRow(image, c.scale).convertToFormat(QImage::Format_RGB32);
        // Everything but the centres turned the other way: only centres count.
        const int centre = c.scale / 2;
        for (int y = 0; y < row.height(); ++y) {
            for (int x = 0; x < row.width(); ++x) {
                // At scale 1 every pixel is its own centre, so nothing is turned. At scale 2 the
                // centre is pixel 1 of each block, at scale 16 pixel 8.
                if (x % c.scale != centre || y % c.scale != centre) {
                    row.setPixel(x, y, row.pixel(x, y) ^ 0xFFFFFF);
                }
            }
        }
        // The row holds nothing but black and white, so even the one-bit format loses none of it.
        const Result<PetRowFrames> frames = readPetRow(row.convertToFormat(c.format));
        ASSERT_TRUE(frames.ok());
        for (int s = 0; s < FrameCount; ++s) {
            EXPECT_EQ((*frames)[static_cast<std::size_t>(s)], readBack(image, s)) << "slot " << s;
        }
    }
}

TEST(PetRow, OnlyOpaqueExactBlackIsBlack) {
    struct Case {
        const char* what;
        QRgb colour;
        bool black;
    };
    const Case cases[] = {
        {"black", qRgba(0, 0, 0, 255), true},
        {"near black", qRgb(1, 1, 1), false},
        {"dark blue", qRgb(0, 0, 1), false},
        {"transparent black", qRgba(0, 0, 0, 0), false},
        {"half transparent black", qRgba(0, 0, 0, 128), false},
        {"white", qRgb(255, 255, 255), false},
    };
    for (const Case& c : cases) {
        // ARGB32 keeps the alpha of the colour under test, which the two transparent cases depend
        // on: their colour channels are all zero, so alpha alone tells them from black.
        QImage row(PetRowWidth, FrameSide, QImage::Format_ARGB32);
        row.fill(qRgb(0, 0, 0));
        // Slot 4, column 9, row 12, which is picture column 73. The picture has scale 1, so this
        // single pixel decides the point.
        row.setPixel(16 * 4 + 9, 12, c.colour);
        const Result<PetRowFrames> frames = readPetRow(row);
        ASSERT_TRUE(frames.ok()) << c.what;
        // The frame goes back into slot 4 of an empty block so that framePixel can look it up.
        ImageBlock got{};
        std::copy_n((*frames)[4].begin(), FrameBytes, got.begin() + frameOffset(4));
        EXPECT_EQ(framePixel(got, 4, 9, 12), c.black) << c.what;
        // The left neighbour kept the black fill, so a reader that cleared everything would be
        // noticed.
        EXPECT_TRUE(framePixel(got, 4, 8, 12)) << c.what;
    }
}

TEST(PetRow, RefusesAnyOtherSize) {
    // A row must be 144 x 16 times one whole scale from 1 to 16. 288 x 16 and 288 x 48 mix two
    // scales, 433 x 48 is one pixel too wide for scale 3, and 2448 x 272 has the right shape but
    // scale 17.
    const QSize sizes[] = {
        {0, 0},    {143, 16},           {144, 15}, {144, 17},         {288, 16},
        {145, 16}, {144 * 17, 16 * 17}, {16, 144}, {144 * 2, 16 * 3}, {144 * 3 + 1, 16 * 3},
    };
    for (const QSize size : sizes) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const Result<PetRowFrames> frames = readPetRow(picture);
        ASSERT_FALSE(frames.ok()) << size.width() << "x" << size.height();
        EXPECT_EQ(frames.error().kind, ErrorKind::UnfitPicture);
        EXPECT_EQ(frames.error().flaw, Flaw::NotPetRow);
        EXPECT_EQ(frames.error().width, picture.width());
        EXPECT_EQ(frames.error().height, picture.height());
        // The error carries the largest scale as its limit, next to the size of the refused
        // picture.
        EXPECT_EQ(frames.error().limit, MaxPetRowScale);
    }
}
