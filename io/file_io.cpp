#include "io/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define MKC_POSIX_SAVE 1
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mokorin {

namespace {

// The system's reason, kept as the system words it.
Error systemError(ErrorKind kind, int code) {
    return Error{.kind = kind, .systemError = code, .detail = qt_error_string(code).toStdString()};
}

// Qt's reason, when Qt is the one that knows it.
Error qtError(ErrorKind kind, const QString& text) {
    return Error{.kind = kind, .detail = text.toStdString()};
}

Error simpleError(ErrorKind kind) {
    return Error{.kind = kind};
}

// A name QFile would turn into other bytes (an invalid UTF-8 name read as
// text) must never be written: the file written would not be the one meant.
bool nameSurvivesEncoding(const QString& path) {
    return !path.contains(QChar::ReplacementCharacter);
}

#ifdef MKC_POSIX_SAVE

// Opens without blocking (a FIFO would wait for a writer) and checks the kind
// of file before anything is read from it.
Result<void> openRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return systemError(code == ENOENT ? ErrorKind::NotFound : ErrorKind::Unreadable, code);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return simpleError(ErrorKind::NotRegularFile);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return qtError(ErrorKind::Unreadable, file.errorString());
    }
    return {};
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

Result<Target> resolveTarget(const QString& path) {
    Target target;
    target.path = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(target.path.constData(), &st) != 0) {
        if (errno != ENOENT) {
            return systemError(ErrorKind::TargetUnknown, errno);
        }
        target.folder = folderOf(target.path);
        return target; // a new file
    }
    if (S_ISLNK(st.st_mode)) {
        // Replace the file the link points to and keep the link itself.
        char* real = ::realpath(target.path.constData(), nullptr);
        if (!real) {
            return systemError(ErrorKind::DanglingLink, errno);
        }
        target.path = QByteArray(real);
        std::free(real);
        if (::stat(target.path.constData(), &st) != 0) {
            return systemError(ErrorKind::TargetUnknown, errno);
        }
    }
    if (!S_ISREG(st.st_mode)) {
        return simpleError(ErrorKind::BadTarget);
    }
    target.folder = folderOf(target.path);
    target.mode = st.st_mode & 07777;
    return target;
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

Result<void> writeFd(int fd, QByteArrayView data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return systemError(ErrorKind::WriteFailed, n < 0 ? errno : ENOSPC);
        }
        done += n;
    }
    return {};
}

// The rename is on disk only once the folder is synced. File systems that
// cannot sync a folder say so with EINVAL; nothing more can be done there.
Result<void> syncFolder(const QByteArray& folder) {
    const auto unconfirmed = [](int code) {
        return systemError(ErrorKind::NotConfirmedOnDisk, code);
    };
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) {
            return {};
        }
        return unconfirmed(errno);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int code = errno;
        ::close(fd);
        return unconfirmed(code);
    }
    if (::close(fd) != 0) {
        return unconfirmed(errno);
    }
    return {};
}

Result<void> saveWithPosix(const QString& path, QByteArrayView data) {
    const Result<Target> resolved = resolveTarget(path);
    if (!resolved) {
        return resolved.error();
    }
    const Target& target = *resolved;
    QByteArray temporary;
    int fd = createTemporary(target.folder, temporary);
    if (fd < 0) {
        return systemError(ErrorKind::CreateFailed, errno);
    }
    const auto giveUp = [&](Error error) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        return error;
    };
    if (target.mode) {
        // Keep the old file's permissions; a file system without them (FAT)
        // refuses, which does not harm the contents.
        (void)::fchmod(fd, *target.mode);
    }
    if (Result<void> written = writeFd(fd, data); !written) {
        return giveUp(written.error());
    }
    if (::fsync(fd) != 0) {
        return giveUp(systemError(ErrorKind::SyncFailed, errno));
    }
    const int closed = ::close(fd);
    fd = -1; // closed even when close() reports an error
    if (closed != 0) {
        return giveUp(systemError(ErrorKind::CloseFailed, errno));
    }
    if (::rename(temporary.constData(), target.path.constData()) != 0) {
        return giveUp(systemError(ErrorKind::RenameFailed, errno));
    }
    return syncFolder(target.folder);
}

#endif

} // namespace

Result<void> openForReading(const QString& path, QFile& file, FileKinds kinds) {
    file.setFileName(path);
#ifdef MKC_POSIX_SAVE
    if (kinds == FileKinds::RegularOnly) {
        return openRegularFile(path, file);
    }
#else
    if (kinds == FileKinds::RegularOnly && !QFileInfo(path).isFile()) {
        return simpleError(QFileInfo::exists(path) ? ErrorKind::NotRegularFile
                                                   : ErrorKind::NotFound);
    }
#endif
    if (!file.open(QIODevice::ReadOnly)) {
        // Qt keeps only its text; whether anything is there is asked afterwards.
        return qtError(QFileInfo::exists(path) ? ErrorKind::Unreadable : ErrorKind::NotFound,
                       file.errorString());
    }
    return {};
}

Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes, FileKinds kinds) {
    QFile file;
    if (Result<void> opened = openForReading(path, file, kinds); !opened) {
        return opened.error();
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        return Error{.kind = ErrorKind::TooLarge, .value = size, .limit = maxBytes};
    }
    // Read one byte more than expected so that a file growing under us, or a
    // device reporting no size, is still bounded. The size a file reports is
    // read first, so that the buffer is not one of the largest size allowed.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes = file.read(size > 0 ? std::min(size + 1, limit) : limit);
    if (bytes.size() > size && bytes.size() < limit && file.error() == QFileDevice::NoError) {
        bytes += file.read(limit - bytes.size()); // it grew: the rest, still bounded
    }
    if (file.error() != QFileDevice::NoError) {
        return qtError(ErrorKind::ReadFailed, file.errorString());
    }
    if (bytes.size() > maxBytes) {
        return Error{.kind = ErrorKind::TooLarge, .limit = maxBytes};
    }
    return bytes;
}

Result<void> writeAll(QIODevice& device, QByteArrayView data) {
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = device.write(data.data() + done, data.size() - done);
        if (n <= 0) {
            return qtError(ErrorKind::WriteFailed, device.errorString());
        }
        done += n;
    }
    return {};
}

Result<void> saveFileAtomically(const QString& path, QByteArrayView data) {
    if (!nameSurvivesEncoding(path)) {
        return simpleError(ErrorKind::BadName);
    }
#ifdef MKC_POSIX_SAVE
    return saveWithPosix(path, data);
#else
    if (QFileInfo info(path); info.exists() && !info.isFile()) {
        return simpleError(ErrorKind::BadTarget);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return qtError(ErrorKind::CreateFailed, file.errorString());
    }
    if (Result<void> written = writeAll(file, data); !written) {
        file.cancelWriting();
        return written;
    }
    // QSaveFile::commit() can report success after a failed final flush, so
    // flush and check ourselves first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return qtError(ErrorKind::WriteFailed, reason);
    }
    if (!file.commit()) {
        return qtError(ErrorKind::RenameFailed, file.errorString());
    }
    return {};
#endif
}

} // namespace mokorin
