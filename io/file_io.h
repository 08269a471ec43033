#pragma once
// Reading a whole file with a size limit, and saving that never leaves a
// half-written file in place of the old one.

#include "data/result.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace mokorin {

// What a reader accepts. The editor takes regular files only, so that a FIFO
// or a device chosen in a dialog cannot hang it; mkctool also reads pipes.
enum class FileKinds { RegularOnly, AnyReadable };

// Opens `file` on `path` for reading.
Result<void> openForReading(const QString& path, QFile& file, FileKinds kinds);

// Reads `path` whole. Files larger than `maxBytes` are refused unread.
Result<QByteArray> readWholeFile(const QString& path, qint64 maxBytes,
                                 FileKinds kinds = FileKinds::AnyReadable);

// Writes all of `data` to `device`, checking every write's count.
Result<void> writeAll(QIODevice& device, QByteArrayView data);

// Writes `data` to a temporary file beside `path` (beside the file a symbolic
// link points to) and renames it over `path` only when every byte was written,
// synced and closed without error; then syncs the folder. Targets that are not
// regular files (devices, FIFOs, sockets, folders) are refused. On any failure
// before the rename the old file is untouched and the temporary file removed;
// NotConfirmedOnDisk means the rename was done.
Result<void> saveFileAtomically(const QString& path, QByteArrayView data);

} // namespace mokorin
