#include "io/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/test_files.h"

#include <sys/mount.h>

using namespace mokorin;
using test::readFile;
using test::writeFile;

namespace {

// Accepts a few bytes per call, then fails: exercises short writes and errors.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 capacity) : capacity_(capacity) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        const qint64 room = capacity_ - written.size();
        if (room <= 0) {
            setErrorString(QStringLiteral("device full"));
            return -1;
        }
        const qint64 n = std::min({len, room, qint64{3}});
        written.append(data, n);
        return n;
    }

private:
    qint64 capacity_;
};

} // namespace

TEST(WriteAll, ShortWritesAreContinuedAndFailuresReported) {
    FailingDevice roomy(100);
    EXPECT_EQ(writeAll(roomy, "0123456789"), std::nullopt);
    EXPECT_EQ(roomy.written, "0123456789");

    FailingDevice tight(5);
    const auto err = writeAll(tight, "0123456789");
    ASSERT_TRUE(err.has_value());
    EXPECT_TRUE(err->contains(QStringLiteral("device full")));
}

TEST(SaveFileAtomically, ReplacesOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pets.MKC"));
    writeFile(path, "old contents");

    EXPECT_EQ(saveFileAtomically(path, "new"), std::nullopt);
    EXPECT_EQ(readFile(path), "new");

    // Unwritable targets: a missing folder, and a folder in the file's place.
    EXPECT_TRUE(saveFileAtomically(dir.filePath(QStringLiteral("no/such/dir/x.MKC")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_TRUE(saveFileAtomically(dir.filePath(QStringLiteral("sub")), "x"));
    EXPECT_EQ(readFile(path), "new");
}

TEST(SaveFileAtomically, FullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString mountPoint = dir.path();
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=32k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    }
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint.toLocal8Bit()};

    const QString path = mountPoint + QStringLiteral("/pets.MKC");
    const QByteArray old(4096, 'o');
    writeFile(path, old);

    const auto err = saveFileAtomically(path, QByteArray(256 * 1024, 'n'));
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList{QStringLiteral("pets.MKC")});
}

TEST(ReadWholeFile, RefusesMissingAndOversizedFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    writeFile(path, "12345");
    EXPECT_EQ(readWholeFile(path, 5).bytes, "12345");
    EXPECT_TRUE(readWholeFile(path, 4).error.has_value());
    EXPECT_TRUE(readWholeFile(dir.filePath(QStringLiteral("missing")), 5).error.has_value());
}
