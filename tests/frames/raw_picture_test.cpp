/*
 * Builds raw .mmp files by hand, loads them, and checks which bytes reach a frame of a block. Such
 * a file has a four-byte header, width and height with the low byte first, then bands of eight
 * rows with one byte per column. Accepted files are compared byte by byte with the stored frame
 * and its neighbours. Refused ones must report the right kind of error and leave the WorkPicture
 * as it was.
 */
#include "data/frame_pixels.h"
#include "frames/frame_drawing.h"

#include "frames_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mokorin;

namespace {

// The amount of pixel data is given apart from the size, so a file can hold less than its header
// announces.
QByteArray rawFile(int w, int h, std::size_t dataBytes,
                   const std::function<std::uint8_t(int)>& byteAt) {
    QByteArray f;
    f.append(char(w & 0xFF)).append(char(w >> 8)).append(char(h & 0xFF)).append(char(h >> 8));
    for (std::size_t i = 0; i < dataBytes; ++i)
        f.append(char(byteAt(int(i))));
    return f;
}

} // namespace

TEST(RawPictureImport, FramesTakeWhatLandsOnTheGrid) {
    QTemporaryDir dir;
    // 37 is odd, so the first 256 values are all different, and a byte that lands in the wrong
    // place shows up.
    auto distinct = [](int i) { return std::uint8_t(i * 37 + 11); };

    struct Case {
        const char* name;
        QByteArray file;
        std::function<std::uint8_t(int frameByte)> expected; // frame bytes 4..35
    };
    const QByteArray f16 = rawFile(16, 16, 32, distinct);
    const QByteArray f20 = rawFile(20, 16, 40, distinct);
    const QByteArray f8 = rawFile(8, 8, 8, distinct);
    // File and frame headers are both four bytes, so a 16-wide file maps byte for byte. At width
    // 20 the second band starts at file byte 24, hence frame byte 20 comes from f20[24]. The 8 x 8
    // file fills frame bytes 4 to 11 and the rest must be zero.
    const Case cases[] = {
        {"16x16", f16, [&](int b) { return std::uint8_t(f16[b]); }},
        // 12 rows still make two bands, drawn eight rows deep.
        {"16x12", rawFile(16, 12, 32, distinct), [&](int b) { return std::uint8_t(f16[b]); }},
        {"20x16", f20, [&](int b) { return std::uint8_t(b < 20 ? f20[b] : f20[b + 4]); }},
        {"8x8", f8, [&](int b) { return std::uint8_t(b < 12 ? f8[b] : 0); }},
        {"width 0", rawFile(0, 16, 0, distinct), [](int) { return std::uint8_t(0); }},
        {"height 0", rawFile(16, 0, 0, distinct), [](int) { return std::uint8_t(0); }},
        // Extra bytes after the pixel data are not read.
        {"trailing bytes", f16 + QByteArray(10, '\xFF'),
         [&](int b) { return std::uint8_t(f16[b]); }},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("pic.mmp"));
        test::writeFile(path, c.file);
        ImageBlock image{};
        // Besides guarding the neighbours, the filler proves that points the picture does not
        // cover are cleared and not left as they were.
        image.fill(0x5A);
        WorkPicture picture;
        ASSERT_TRUE(LoadPictureFile(path, picture)) << c.name;
        StoreFrame(picture, image, 2);
        const int a = frameOffset(2);
        EXPECT_EQ(image[a], 16);
        EXPECT_EQ(image[a + 2], 16);
        for (int b = 4; b < 36; ++b) {
            EXPECT_EQ(image[a + b], c.expected(b)) << c.name << " frame byte " << b;
        }
        EXPECT_EQ(image[a - 1], 0x5A);
        EXPECT_EQ(image[a + 36], 0x5A);
    }
}

TEST(RawPictureImport, DamagedFilesAreRefusedAndTheSurfaceKept) {
    QTemporaryDir dir;
    auto ones = [](int) { return std::uint8_t(0xFF); };
    constexpr auto Damaged = ErrorKind::DamagedPicture;
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes;
        ErrorKind refusal;
    };
    // 16 x 16 needs two bands of 16 bytes, so 31 bytes are one short. 0x7FFF squared announces
    // 4096 bands of 32767 bytes, over 134 million, with only 64 present.
    const Case cases[] = {
        {"shorter than its bands", "a.mmp", rawFile(16, 16, 31, ones), Damaged},
        {"header cut", "b.mmp", QByteArray("\x10\x00\x10", 3), Damaged},
        {"empty", "c.mmp", QByteArray(), Damaged},
        {"width 32768 or more", "d.mmp", rawFile(0x8000, 1, 0, ones), Damaged},
        {"height 32768 or more", "e.mmp", rawFile(1, 0x8010, 0, ones), Damaged},
        {"huge bands announced", "f.mmp", rawFile(0x7FFF, 0x7FFF, 64, ones), Damaged},
        // Only a name ending in exactly ".mmp" is raw; this goes to the picture loader.
        {"upper-case extension", "g.MMP", rawFile(16, 16, 32, ones), ErrorKind::UnsupportedFormat},
        {"mixed-case extension", "h.Mmp", rawFile(16, 16, 32, ones), ErrorKind::UnsupportedFormat},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        test::writeFile(path, c.bytes);
        WorkPicture picture;
        picture.reset();
        // One drawn point makes the surface differ from an empty one, so a loader that cleared it
        // before refusing would be noticed.
        picture.drawPoint(1, 1, true);
        const QImage before = picture.image();
        const Result<void> loaded = LoadPictureFile(path, picture);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error().kind, c.refusal) << c.name;
        EXPECT_EQ(picture.image(), before) << c.name;
    }
    WorkPicture picture;
    // A file that does not exist is reported as not found, not as damaged.
    const Result<void> missing =
        LoadPictureFile(dir.filePath(QStringLiteral("missing.mmp")), picture);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}
