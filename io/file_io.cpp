#include "io/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define MKC_POSIX_SAVE 1
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mokorin {

namespace {

QString openError(const QString& why) {
    return QStringLiteral("ファイルを開けません（%1）。").arg(why);
}

// A name QFile would turn into other bytes (an invalid UTF-8 name read as
// text) must never be written: the file written would not be the one meant.
bool nameSurvivesEncoding(const QString& path) {
    return !path.contains(QChar::ReplacementCharacter);
}

#ifdef MKC_POSIX_SAVE

QString systemError(int code) {
    return qt_error_string(code);
}

// Opens without blocking (a FIFO would wait for a writer) and checks the kind
// of file before anything is read from it.
std::optional<QString> openRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return openError(systemError(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QStringLiteral("通常のファイルではありません。");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return openError(file.errorString());
    }
    return std::nullopt;
}

struct Target {
    QByteArray path;            // the file to replace (a link's destination)
    QByteArray folder;          // where the temporary file goes
    std::optional<mode_t> mode; // the existing file's permissions
};

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

std::optional<SaveFailure> resolveTarget(const QString& path, Target& target) {
    target.path = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(target.path.constData(), &st) != 0) {
        if (errno != ENOENT) {
            return SaveFailure{
                QStringLiteral("保存先を調べられません（%1）。").arg(systemError(errno))};
        }
        target.folder = folderOf(target.path);
        return std::nullopt; // a new file
    }
    if (S_ISLNK(st.st_mode)) {
        // Replace the file the link points to and keep the link itself.
        char* real = ::realpath(target.path.constData(), nullptr);
        if (!real) {
            return SaveFailure{
                QStringLiteral("リンク先のファイルがありません（%1）。").arg(systemError(errno))};
        }
        target.path = QByteArray(real);
        std::free(real);
        if (::stat(target.path.constData(), &st) != 0) {
            return SaveFailure{
                QStringLiteral("保存先を調べられません（%1）。").arg(systemError(errno))};
        }
    }
    if (!S_ISREG(st.st_mode)) {
        return SaveFailure{QStringLiteral(
            "保存先が通常のファイルではありません（フォルダ、デバイス、FIFO など）。")};
    }
    target.folder = folderOf(target.path);
    target.mode = st.st_mode & 07777;
    return std::nullopt;
}

// A short name, so that a target name near the system's limit still leaves
// room for it.
int createTemporary(const QByteArray& folder, QByteArray& name) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray base = QByteArrayLiteral(".mkc-");
        for (int i = 0; i < 8; ++i) {
            base += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        }
        name = folder + '/' + base + QByteArrayLiteral(".tmp");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

std::optional<QString> writeFd(int fd, QByteArrayView data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return QStringLiteral("書き込みに失敗しました（%1）。")
                .arg(systemError(n < 0 ? errno : ENOSPC));
        }
        done += n;
    }
    return std::nullopt;
}

// The rename is on disk only once the folder is synced. File systems that
// cannot sync a folder say so with EINVAL; nothing more can be done there.
std::optional<SaveFailure> syncFolder(const QByteArray& folder) {
    const auto unconfirmed = [](int code) {
        return SaveFailure{
            QStringLiteral("保存しましたが、ディスクに書き込まれたことを確認できません（%1）。")
                .arg(systemError(code)),
            true};
    };
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno == EACCES ? std::nullopt : std::optional(unconfirmed(errno));
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int code = errno;
        ::close(fd);
        return unconfirmed(code);
    }
    if (::close(fd) != 0) {
        return unconfirmed(errno);
    }
    return std::nullopt;
}

std::optional<SaveFailure> saveWithPosix(const QString& path, QByteArrayView data) {
    Target target;
    if (auto failure = resolveTarget(path, target)) {
        return failure;
    }
    QByteArray temporary;
    int fd = createTemporary(target.folder, temporary);
    if (fd < 0) {
        return SaveFailure{
            QStringLiteral("保存先のファイルを作れません（%1）。").arg(systemError(errno))};
    }
    const auto giveUp = [&](const QString& reason) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        return SaveFailure{reason};
    };
    if (target.mode) {
        // Keep the old file's permissions; a file system without them (FAT)
        // refuses, which does not harm the contents.
        (void)::fchmod(fd, *target.mode);
    }
    if (auto err = writeFd(fd, data)) {
        return giveUp(*err);
    }
    if (::fsync(fd) != 0) {
        return giveUp(
            QStringLiteral("ディスクに書き込めませんでした（%1）。").arg(systemError(errno)));
    }
    const int closed = ::close(fd);
    fd = -1; // closed even when close() reports an error
    if (closed != 0) {
        return giveUp(QStringLiteral("書き込みを完了できません（%1）。").arg(systemError(errno)));
    }
    if (::rename(temporary.constData(), target.path.constData()) != 0) {
        return giveUp(QStringLiteral("保存を完了できません（%1）。").arg(systemError(errno)));
    }
    return syncFolder(target.folder);
}

#endif

} // namespace

std::optional<QString> openForReading(const QString& path, QFile& file, FileKinds kinds) {
    file.setFileName(path);
#ifdef MKC_POSIX_SAVE
    if (kinds == FileKinds::RegularOnly) {
        return openRegularFile(path, file);
    }
#else
    if (kinds == FileKinds::RegularOnly && !QFileInfo(path).isFile()) {
        return QStringLiteral("通常のファイルではありません。");
    }
#endif
    if (!file.open(QIODevice::ReadOnly)) {
        return openError(file.errorString());
    }
    return std::nullopt;
}

ReadFileResult readWholeFile(const QString& path, qint64 maxBytes, FileKinds kinds) {
    ReadFileResult result;
    QFile file;
    if (auto err = openForReading(path, file, kinds)) {
        result.error = err;
        return result;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        result.error = QStringLiteral("ファイルが大きすぎます（%1 バイト）。").arg(size);
        return result;
    }
    // Read one byte more than expected so that a file growing under us, or a
    // device reporting no size, is still bounded.
    result.bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("ファイルを読み込めません（%1）。").arg(file.errorString());
        result.bytes.clear();
    } else if (result.bytes.size() > maxBytes) {
        result.error = QStringLiteral("ファイルが大きすぎます。");
        result.bytes.clear();
    }
    return result;
}

std::optional<QString> writeAll(QIODevice& device, QByteArrayView data) {
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.data() + done, data.size() - done);
        if (n <= 0) {
            return QStringLiteral("書き込みに失敗しました（%1）。").arg(device.errorString());
        }
        done += n;
    }
    return std::nullopt;
}

std::optional<SaveFailure> saveFileAtomically(const QString& path, QByteArrayView data) {
    if (!nameSurvivesEncoding(path)) {
        return SaveFailure{QStringLiteral("ファイル名に使えない文字が含まれています。")};
    }
#ifdef MKC_POSIX_SAVE
    return saveWithPosix(path, data);
#else
    if (QFileInfo info(path); info.exists() && !info.isFile()) {
        return SaveFailure{QStringLiteral(
            "保存先が通常のファイルではありません（フォルダ、デバイス、FIFO など）。")};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return SaveFailure{
            QStringLiteral("保存先のファイルを作れません（%1）。").arg(file.errorString())};
    }
    if (auto err = writeAll(file, data)) {
        file.cancelWriting();
        return SaveFailure{*err};
    }
    // QSaveFile::commit() can report success after a failed final flush, so
    // flush and check ourselves first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return SaveFailure{QStringLiteral("書き込みに失敗しました（%1）。").arg(reason)};
    }
    if (!file.commit()) {
        return SaveFailure{QStringLiteral("保存を完了できません（%1）。").arg(file.errorString())};
    }
    return std::nullopt;
#endif
}

} // namespace mokorin
