/*
 * Checks both directions between a frame's packed bytes in an ImageBlock and the 16 by 16 picture
 * a frame is edited in. RenderFrame unpacks a slot through a WorkPicture into a QImage, and
 * StoreFrame samples a WorkPicture back into a slot and writes the header bytes. The two ends are
 * tested apart: rendering starts from hand-set bytes, storing from drawn points or a given
 * picture, read back with framePixel.
 */
#include "data/frame_pixels.h"
#include "frames/frame_drawing.h"

#include "frames_test_support.h"

#include <gtest/gtest.h>

using namespace mokorin;

namespace {

struct DrawCase {
    int byte; // within the frame
    std::uint8_t value;
    int x, y;
};

} // namespace

TEST(RenderFrame, SingleBitsLandOnTheirPixels) {
    // Dots start after four header bytes: 16 bytes hold the upper halves of the columns, then 16
    // the lower halves, lowest bit at the top. Byte 19 is thus column 15 of the upper half, and
    // value 16 is bit 4, giving dot (15, 4).
    const DrawCase cases[] = {
        {4, 1, 0, 0}, {4, 128, 0, 7}, {20, 1, 0, 8}, {35, 128, 15, 15}, {19, 16, 15, 4},
    };
    for (const int slot : {0, 8}) {
        for (const DrawCase& c : cases) {
            ImageBlock image{};
            image[frameOffset(slot) + c.byte] = c.value;
            // Width and height bytes do not matter for drawing.
            image[frameOffset(slot)] = 0xEE;
            image[frameOffset(slot) + 3] = 0x7F;
            WorkPicture picture;
            const QImage cell = RenderFrame(picture, image, slot);
            ASSERT_EQ(cell.size(), QSize(16, 16));
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const QRgb expected =
                        (x == c.x && y == c.y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                    ASSERT_EQ(cell.pixel(x, y), expected)
                        << "byte " << c.byte << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(StoreFrame, SamplesOnlyExactBlackAndWritesTheHeader) {
    ImageBlock image{};
    image.fill(0x33);
    WorkPicture picture;
    picture.reset();
    picture.drawPoint(0, 0, true);
    picture.drawPoint(15, 15, true);
    QImage grey(16, 16, QImage::Format_RGB32);
    // One step away from black, so a sampler that took dark greys for black would count far more
    // than the single dot set below.
    grey.fill(qRgb(1, 1, 1));
    grey.setPixel(3, 9, qRgb(0, 0, 0));
    // The order matters, as picture and image carry over. The first pass stores the two drawn
    // points; the second replaces the picture and must also clear those two dots from the slot,
    // taking the count from 2 to 1.
    for (const bool fromPicture : {false, true}) {
        if (fromPicture)
            picture.setPicture(grey);
        StoreFrame(picture, image, 4);
        const int a = frameOffset(4);
        EXPECT_EQ(image[a], 16);
        EXPECT_EQ(image[a + 1], 0);
        EXPECT_EQ(image[a + 2], 16);
        EXPECT_EQ(image[a + 3], 0);
        int black = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                black += framePixel(image, 4, x, y);
        EXPECT_EQ(black, fromPicture ? 1 : 2);
        EXPECT_EQ(framePixel(image, 4, 3, 9), fromPicture);
        EXPECT_EQ(image[frameOffset(3) + 35], 0x33); // neighbours untouched
        EXPECT_EQ(image[frameOffset(5)], 0x33);
    }
}

TEST(WorkPicture, BackgroundAndOutsidePointsSampleAsClear) {
    WorkPicture picture;
    picture.reset();
    EXPECT_NE(picture.samplePoint(5, 5), 0u);
    EXPECT_NE(picture.samplePoint(16, 0), 0u);
    EXPECT_NE(picture.samplePoint(-1, 3), 0u);
    picture.drawPoint(20, 20, true); // outside: ignored
    EXPECT_EQ(picture.image().size(), QSize(16, 16));
}
