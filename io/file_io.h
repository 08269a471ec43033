#pragma once
// Reading a whole file with a size limit, and saving that never leaves a
// half-written file in place of the old one.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <optional>

namespace mokorin {

struct ReadFileResult {
    QByteArray bytes;
    std::optional<QString> error; // set when nothing usable was read
};

// What a reader accepts. The editor takes regular files only, so that a FIFO
// or a device chosen in a dialog cannot hang it; mkctool also reads pipes.
enum class FileKinds { RegularOnly, AnyReadable };

// Opens `file` on `path` for reading; returns the reason when it cannot.
std::optional<QString> openForReading(const QString& path, QFile& file, FileKinds kinds);

// Reads `path` whole. Files larger than `maxBytes` are refused unread.
ReadFileResult readWholeFile(const QString& path, qint64 maxBytes,
                             FileKinds kinds = FileKinds::AnyReadable);

// Writes all of `data` to `device`, checking every write's count.
// Returns the reason on failure.
std::optional<QString> writeAll(QIODevice& device, QByteArrayView data);

struct SaveFailure {
    QString reason;
    // The new file already replaced the old one, but the system could not
    // confirm it reached the disk (only the folder's final sync failed).
    bool replaced = false;
};

// Writes `data` to a temporary file beside `path` (beside the file a symbolic
// link points to) and renames it over `path` only when every byte was written,
// synced and closed without error; then syncs the folder. Targets that are not
// regular files (devices, FIFOs, sockets, folders) are refused. On any failure
// before the rename the old file is untouched and the temporary file removed.
[[nodiscard]] std::optional<SaveFailure> saveFileAtomically(const QString& path,
                                                            QByteArrayView data);

} // namespace mokorin
