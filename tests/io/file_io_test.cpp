/*
 * Exercises the write loop, the atomic save and the size-limited read against a fake device and
 * real temporary folders. Saves are judged by the Result they return and by what is on disk
 * afterwards: a refused save must leave the old file as it was and no temporary file beside it.
 * Two small helpers serve that second look, one listing a folder with its hidden and special
 * entries, the other telling a path's file type without following links. The device node and the
 * full disk need privileges, so those checks are left out or skipped where the system refuses
 * them.
 */
#include "io/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/test_files.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace mokorin;
using test::readFile;
using test::writeFile;

namespace {

// Accepts a few bytes per call, then fails: exercises short writes and errors.
class FailingDevice : public QIODevice {
  public:
    // `capacity` is the total the device takes over its whole life, not per call. It opens itself
    // here because QIODevice refuses writes while closed.
    explicit FailingDevice(qint64 capacity) : capacity_(capacity) { open(QIODevice::WriteOnly); }
    QByteArray written;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The room left is worked out from what was already accepted, so the error comes only on the
    // call after the device has filled up. With a capacity of 5 and ten bytes to write, the calls
    // take 3, then 2, then fail.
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

// Ten bytes reach the roomy device as 3 + 3 + 3 + 1, so a writer that stopped after one call, or
// started again from the first byte, would fail the comparison. On the tight device the error's
// detail must be the device's own error string.
TEST(WriteAll, ShortWritesAreContinuedAndFailuresReported) {
    FailingDevice roomy(100);
    EXPECT_TRUE(writeAll(roomy, "0123456789").ok());
    EXPECT_EQ(roomy.written, "0123456789");

    FailingDevice tight(5);
    const Result<void> written = writeAll(tight, "0123456789");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().kind, ErrorKind::WriteFailed);
    EXPECT_EQ(written.error().detail, "device full");
}

TEST(SaveFileAtomically, ReplacesOnlyOnSuccess) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pets.MKC"));
    writeFile(path, "old contents");

    EXPECT_TRUE(saveFileAtomically(path, "new").ok());
    EXPECT_EQ(readFile(path), "new");

    // Unwritable targets: a missing folder, and a folder in the file's place.
    const Result<void> noFolder =
        saveFileAtomically(dir.filePath(QStringLiteral("no/such/dir/x.MKC")), "x");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_EQ(noFolder.error().kind, ErrorKind::CreateFailed);
    // The errno of the failed creation has to travel with the error; a later system call that
    // overwrote it would show up here.
    EXPECT_EQ(noFolder.error().systemError, ENOENT);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(saveFileAtomically(dir.filePath(QStringLiteral("sub")), "x").ok());
    // Neither refused save was aimed at this file, so it must still hold what the successful one
    // wrote.
    EXPECT_EQ(readFile(path), "new");
}

namespace {

// QDir::System is what brings in fifos, device nodes and dangling links; without it they would be
// missing from the list. Names come back sorted, so they can be compared with a list in
// alphabetical order.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// lstat, not stat: a link is reported as S_IFLNK and not as the type of its target. 0 means the
// path could not be examined, and matches no real type.
mode_t kindOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

TEST(SaveFileAtomically, TargetsThatAreNotRegularFilesAreRefused) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(at("nowhere"), at("dangling")));
    std::vector<std::pair<QString, ErrorKind>> targets = {
        {at("folder"), ErrorKind::BadTarget},
        {at("fifo"), ErrorKind::BadTarget},
        {at("dangling"), ErrorKind::DanglingLink},
    };
    // A device node of our own, where the system lets us make one.
    if (::mknod(QFile::encodeName(at("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        // Making a device node usually needs root, so this target joins the list only when mknod
        // succeeded; the expected folder listing below depends on that.
        targets.emplace_back(at("null"), ErrorKind::BadTarget);
    }
    for (const auto& [target, refusal] : targets) {
        // Taken before the save, because an atomic save that renamed its new file over the target
        // would turn a fifo or a link into a regular file.
        const mode_t kind = kindOf(target);
        const Result<void> saved = saveFileAtomically(target, "new");
        ASSERT_FALSE(saved.ok()) << target.toStdString();
        EXPECT_EQ(saved.error().kind, refusal) << target.toStdString();
        EXPECT_EQ(kindOf(target), kind) << target.toStdString() << " was replaced";
    }
    // "nowhere" is not in the list: saving through the dangling link must not create the file it
    // points to.
    QStringList expected = {QStringLiteral("dangling"), QStringLiteral("fifo"),
                            QStringLiteral("folder")};
    if (targets.size() == 4) {
        expected << QStringLiteral("null");
    }
    EXPECT_EQ(entries(dir.path()), expected) << "no temporary file is left";
}

// The link and the file sit in separate folders, so the two listings at the end show a leftover
// temporary file in either one. Renaming the new file over the link's own path would leave the old
// contents in `real` and a regular file where the link was.
TEST(SaveFileAtomically, ALinkIsFollowedAndTheFileItPointsToReplaced) {
    QTemporaryDir linkDir;
    QTemporaryDir fileDir;
    const QString real = fileDir.filePath(QStringLiteral("pets.MKC"));
    const QString link = linkDir.filePath(QStringLiteral("link.MKC"));
    writeFile(real, "old");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(saveFileAtomically(link, "new").ok());
    EXPECT_EQ(kindOf(link), mode_t{S_IFLNK});
    EXPECT_EQ(readFile(real), "new");
    // 0640 is read and write for the owner and read for the group. Qt also reports the User flags,
    // which stand for the current user, here the owner.
    EXPECT_EQ(QFile::permissions(real), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                            QFile::WriteUser | QFile::ReadGroup)
        << "the old file's permissions are kept";
    EXPECT_EQ(entries(linkDir.path()), QStringList{QStringLiteral("link.MKC")});
    EXPECT_EQ(entries(fileDir.path()), QStringList{QStringLiteral("pets.MKC")});
}

// 255 bytes is the longest file name common Linux file systems take. A temporary name made by
// adding a suffix to the target's name would not fit at 255, and at 250 only with a suffix of five
// bytes or fewer.
TEST(SaveFileAtomically, NamesUpToTheSystemLimitAreSaved) {
    QTemporaryDir dir;
    for (const int bytes : {250, 255}) {
        // Japanese characters take three bytes each in a file name.
        QString name(80, QChar(0x3042));
        // The 80 characters fill 240 bytes and ".MKC" four more, so 250 needs 6 letters and 255
        // needs 11.
        name += QString(bytes - 240 - 4, QLatin1Char('a')) + QStringLiteral(".MKC");
        ASSERT_EQ(QFile::encodeName(name).size(), bytes);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(saveFileAtomically(path, "new").ok()) << bytes;
        EXPECT_EQ(readFile(path), "new") << bytes;
        // The first save created the file; this one has to replace it, which is a separate path to
        // the same length limit.
        EXPECT_TRUE(saveFileAtomically(path, "newer").ok()) << bytes;
        EXPECT_EQ(readFile(path), "newer") << bytes;
    }
    EXPECT_EQ(entries(dir.path()).size(), 2);
}

TEST(SaveFileAtomically, ANameThatLostItsBytesIsRefused) {
    // What a name that is not valid UTF-8 becomes when read as text.
    QTemporaryDir dir;
    // The replacement character is itself valid in a file name, so the system would not object:
    // the save would succeed under a name that is not the one meant. The refusal therefore has to
    // come from looking at the name.
    const QString path =
        dir.filePath(QStringLiteral("caf") + QChar::ReplacementCharacter + QStringLiteral(".MKC"));
    const Result<void> saved = saveFileAtomically(path, "new");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::BadName);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(SaveFileAtomically, FullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString mountPoint = dir.path();
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=32k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    }
    // A destructor does the unmounting because a failing ASSERT returns from the test early.
    // Declared after `dir`, it runs before the temporary folder is removed; MNT_DETACH lets it
    // succeed even if something on the mount is still open.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{mountPoint.toLocal8Bit()};

    const QString path = mountPoint + QStringLiteral("/pets.MKC");
    const QByteArray old(4096, 'o');
    writeFile(path, old);

    // 256 KiB cannot fit in a 32 KiB file system, while the 4 KiB old file does, so the failure
    // comes while the new contents are being written.
    const Result<void> saved = saveFileAtomically(path, QByteArray(256 * 1024, 'n'));
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::WriteFailed);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList{QStringLiteral("pets.MKC")});
}

// The limit is inclusive: five bytes pass a limit of 5 and are refused at 4, and the error then
// carries both the actual size and the limit.
TEST(ReadWholeFile, RefusesMissingAndOversizedFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    writeFile(path, "12345");
    EXPECT_EQ(readWholeFile(path, 5).value(), "12345");
    const Result<QByteArray> large = readWholeFile(path, 4);
    ASSERT_FALSE(large.ok());
    EXPECT_EQ(large.error().kind, ErrorKind::TooLarge);
    EXPECT_EQ(large.error().value, 5);
    EXPECT_EQ(large.error().limit, 4);
    const Result<QByteArray> missing = readWholeFile(dir.filePath(QStringLiteral("missing")), 5);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}

// Opening a fifo for reading normally blocks until someone opens it for writing. No writer ever
// comes here, so a plain blocking open would hang the test instead of failing it.
TEST(ReadWholeFile, RegularOnlyRefusesAFifoWithoutWaitingForAWriter) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : {fifo, dir.path()}) {
        const Result<QByteArray> read = readWholeFile(path, 5, FileKinds::RegularOnly);
        ASSERT_FALSE(read.ok()) << path.toStdString();
        EXPECT_EQ(read.error().kind, ErrorKind::NotRegularFile) << path.toStdString();
    }

    const QString file = dir.filePath(QStringLiteral("a.bin"));
    writeFile(file, "12345");
    EXPECT_EQ(readWholeFile(file, 5, FileKinds::RegularOnly).value(), "12345");
}
