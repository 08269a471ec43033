#pragma once
// Picture files through Qt's image reader, limited to a short list of
// formats recognised by their content, whatever the file is called.

#include "io/file_io.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace mokorin {

inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;
// Wider or taller pictures are refused unread.
inline constexpr int MaxPictureSide = 4096;

// "bmp", "png", "gif", "ico" or "jpeg" when the bytes look like one of them.
QByteArray detectPictureFormat(const QByteArray& bytes);

// The picture in `bytes`, or nothing when its format is not on the list,
// it is damaged, larger than MaxPictureSide either way, or (for a bitmap)
// its headers do not fit the file.
std::optional<QImage> decodePicture(const QByteArray& bytes);

std::optional<QImage> loadPicture(const QString& path, FileKinds kinds = FileKinds::AnyReadable);

} // namespace mokorin
