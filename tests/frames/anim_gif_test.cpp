// The animations as a GIF: read back by Qt's reader (and ImageMagick's where
// it is installed) and compared point by point with the pet's frames.

#include "data/frame_pixels.h"
#include "frames/anim_gif.h"
#include "frames/anim_phases.h"

#include "frames_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// The whole picture's width at scale 1: six cells and five gaps.
constexpr int AllCellsWidth = 116;

// One encoding to check. Both values go unchanged to encodeAnimationGif and animationGifSize, and
// expectBlack uses them to trace a point back to a frame's dot.
struct Case {
    int cell; // AllPreviewCells or one preview cell
    int scale;
};

// Counting up from AllPreviewCells relies on it lying directly below cell 0, so one loop covers
// the whole picture and then each single cell.
std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const int scale : {1, 4}) {
        for (int cell = AllPreviewCells; cell < PreviewCells; ++cell) {
            cases.push_back({cell, scale});
        }
    }
    return cases;
}

// Black or white, worked out from the layout rather than from the encoder:
// cells 20 points apart, the last 4 of each white.
bool expectBlack(const ImageBlock& image, const Case& c, int set, int x, int y) {
    int cell = c.cell;
    int px = x / c.scale;
    if (c.cell == AllPreviewCells) {
        // At scale 4, x = 87 gives px 21, which is cell 1, column 1. Columns 16 to 19 of a cell
        // belong to the gap and are white whatever the frame holds.
        cell = px / 20;
        px %= 20;
        if (px >= FrameSide) {
            return false;
        }
    }
    // The set and the cell together choose the frame slot. The cells lie in one row, so y only has
    // to be divided by the scale.
    const int slot = AnimPhaseSlots[static_cast<std::size_t>(set)][static_cast<std::size_t>(cell)];
    return framePixel(image, slot, px, y / c.scale);
}

// Where the picture's points differ from the frames of `set`.
int wrongPoints(const QImage& picture, const ImageBlock& image, const Case& c, int set) {
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // qRgb gives full alpha and pixel() returns alpha too, so a transparent point counts
            // as wrong even where its colour is right.
            const QRgb want =
                expectBlack(image, c, set, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // The comparison adds 1 for a differing point and 0 for a matching one.
            wrong += picture.pixel(x, y) != want;
        }
    }
    return wrong;
}

class AnimGif : public ::testing::Test {
  protected:
    // Noise: every slot differs, so a cell drawn from the wrong slot shows.
    const ImageBlock image = noiseImage(11);
};

} // namespace

TEST_F(AnimGif, QtReadsTwoFramesOfASecondLoopingForEver) {
    for (const Case& c : everyCase()) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " scale " << c.scale);
        Result<QByteArray> bytes = encodeAnimationGif(image, c.scale, c.cell);
        ASSERT_TRUE(bytes.ok());
        // The buffer reads the array inside `bytes` without copying it, so `bytes` has to outlive
        // both the buffer and the reader.
        QBuffer buffer(&*bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        EXPECT_EQ(reader.imageCount(), 2);
        EXPECT_EQ(reader.loopCount(), -1); // Qt's word for a loop count of 0: for ever
        // Six cells of 16 and five gaps of 4 make 116, so the whole picture at scale 4 is 464 x
        // 64, while a single cell is 64 x 64.
        const QSize size = c.cell == AllPreviewCells ? QSize(AllCellsWidth * c.scale, 16 * c.scale)
                                                     : QSize(16 * c.scale, 16 * c.scale);
        EXPECT_EQ(animationGifSize(c.scale, c.cell), size);
        // The file starts with set 1 and ends with set 0, and the reader hands out frames in file
        // order, so this order matters.
        for (const int set : {1, 0}) {
            const QImage picture = reader.read();
            // A null picture has no points, so wrongPoints would return 0 for it and pass. The
            // test has to stop here instead.
            ASSERT_FALSE(picture.isNull()) << "set " << set;
            ASSERT_EQ(picture.size(), size);
            EXPECT_EQ(reader.nextImageDelay(), 1000) << "set " << set;
            EXPECT_EQ(wrongPoints(picture, image, c, set), 0) << "set " << set;
        }
        // Two reads must use up the file; a third frame would still be readable here.
        EXPECT_FALSE(reader.canRead());
    }
}

TEST_F(AnimGif, TwoColoursAndNoTransparency) {
    const Result<QByteArray> bytes = encodeAnimationGif(image, 2);
    ASSERT_TRUE(bytes.ok());
    const QByteArray& gif = *bytes;
    // The signature and screen descriptor take 13 bytes and the colour table 6, so the fixed
    // positions read up to there exist.
    ASSERT_GT(gif.size(), 19);
    EXPECT_EQ(gif.left(6), "GIF89a");
    // A global table of two entries (size field 0), background index 0.
    const auto packed = static_cast<unsigned char>(gif[10]);
    // The top bit of the packed byte says that a global colour table follows. The low three bits
    // give its size as 2 to the power of n + 1, so 0 means two entries.
    EXPECT_EQ(packed & 0x80, 0x80);
    EXPECT_EQ(packed & 0x07, 0);
    EXPECT_EQ(gif[11], 0);
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(gif.mid(13, 6), QByteArray("\xff\xff\xff\x00\x00\x00", 6)); // white, black
    // The looping extension follows the table directly. Its last three bytes are the loop count 0,
    // low byte first, and the zero that ends the block.
    EXPECT_EQ(gif.mid(19, 19), QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19));
    // Each frame's control block: no transparency flag, 100 hundredths.
    int controls = 0;
    // Each search starts one byte after the last hit, and indexOf gives -1 when there are no more.
    for (qsizetype at = gif.indexOf("\x21\xf9\x04"); at >= 0;
         at = gif.indexOf("\x21\xf9\x04", at + 1)) {
        ++controls;
        // Keeps the packed byte at +3 and the delay at +4 and +5 inside the data.
        ASSERT_LT(at + 6, gif.size());
        EXPECT_EQ(gif[at + 3] & 0x01, 0);
        // The delay is stored low byte first: 0x64 0x00 is 100 hundredths, one second.
        EXPECT_EQ(gif.mid(at + 4, 2), QByteArray("\x64\x00", 2));
    }
    EXPECT_EQ(controls, 2);
    EXPECT_EQ(gif.back(), ';');
}

TEST_F(AnimGif, ImageMagickAgrees) {
    const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
    if (identify.isEmpty()) {
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Runs identify and returns what it prints. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(identify, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Both cases use the same path, so the second save also has to replace a file that is already
    // there.
    for (const Case& c : {Case{AllPreviewCells, 4}, Case{3, 1}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " scale " << c.scale);
        const QString path = dir.filePath(QStringLiteral("anim.gif"));
        ASSERT_TRUE(saveAnimationGif(path, image, c.scale, c.cell).ok());
        const QSize size = animationGifSize(c.scale, c.cell);
        // Per frame: its delay in hundredths, its size, its number of colours.
        const QString line =
            QStringLiteral("%1 %2 %3 2\n").arg(100).arg(size.width()).arg(size.height());
        // The doubled backslash hands identify a literal \n, which it turns into a line break per
        // frame. For the whole picture at scale 4 the output is "100 464 64 2" on two lines.
        EXPECT_EQ(run({QStringLiteral("-format"), QStringLiteral("%T %w %h %k\\n"), path}),
                  line + line);
        const QString verbose = run({QStringLiteral("-verbose"), path});
        EXPECT_EQ(verbose.count(QStringLiteral("Iterations: 0\n")), 2);
    }
}

TEST_F(AnimGif, AFailedSaveLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("folder.gif")));
    ASSERT_TRUE(root.mkdir(QStringLiteral("locked")));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Only a process that cannot write there anyway (not root) tells.
    QFile probe(dir.filePath(QStringLiteral("locked/probe")));
    // An open that fails shows that the permissions bind this process. Root can open the file in
    // spite of them, and then the locked case proves nothing and is left out below.
    const bool lockedHolds = !probe.open(QIODevice::WriteOnly);
    if (!lockedHolds) {
        probe.remove();
    }
    // A path below the temporary folder with the error expected for it. systemError is the errno,
    // or 0 where the target is refused without one.
    struct Target {
        const char* name;
        ErrorKind kind;
        int systemError;
    };
    const Target targets[] = {
        {"no/such/anim.gif", ErrorKind::CreateFailed, ENOENT},
        {"folder.gif", ErrorKind::BadTarget, 0},
        {"locked/anim.gif", ErrorKind::CreateFailed, EACCES},
    };
    // Names everything in the root and its two folders, hidden files included, so a temporary file
    // left beside a target shows up as well as the target itself.
    const auto listing = [&] {
        QStringList names;
        for (const QString& sub :
             {QString(), QStringLiteral("folder.gif"), QStringLiteral("locked")}) {
            names << QDir(dir.filePath(sub))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        }
        return names;
    };
    const QStringList before = listing();
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        if (t.systemError == EACCES && !lockedHolds) {
            continue;
        }
        const Result<void> saved =
            saveAnimationGif(dir.filePath(QString::fromUtf8(t.name)), image, DefaultAnimScale);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().kind, t.kind);
        EXPECT_EQ(saved.error().systemError, t.systemError);
        // Compared after each target, so a leftover is reported under the name of the save that
        // made it.
        EXPECT_EQ(listing(), before);
    }
    // Gives back write permission before the temporary folder is removed at the end of the test.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
