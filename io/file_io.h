#pragma once
// Reading a whole file with a size limit, and saving that never leaves a
// half-written file in place of the old one.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace mokorin {

struct ReadFileResult {
    QByteArray bytes;
    std::optional<QString> error; // set when nothing usable was read
};

// Reads `path` whole. Files larger than `maxBytes` are refused unread.
ReadFileResult readWholeFile(const QString& path, qint64 maxBytes);

// Writes all of `data` to `device`, checking every write's count.
// Returns the reason on failure.
std::optional<QString> writeAll(QIODevice& device, QByteArrayView data);

// Writes `data` to a temporary file beside `path` and replaces `path` with it
// only when everything was written and flushed. On failure the old file is
// untouched and the reason is returned.
std::optional<QString> saveFileAtomically(const QString& path, QByteArrayView data);

} // namespace mokorin
