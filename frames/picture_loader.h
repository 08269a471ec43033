#pragma once
// Picture files through Qt's image reader, limited to a short list of
// formats recognised by their content, whatever the file is called.

#include "data/result.h"
#include "io/file_io.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace mokorin {

inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;
// Wider or taller pictures are refused unread.
inline constexpr int MaxPictureSide = 4096;

// "bmp", "png", "gif", "ico" or "jpeg" when the bytes look like one of them.
QByteArray detectPictureFormat(const QByteArray& bytes);

// The picture in `bytes`. Refused: a format not on the list
// (UnsupportedFormat), larger than MaxPictureSide either way
// (PictureTooLarge), damaged, or (for a bitmap) headers that do not fit the
// file (DamagedPicture).
Result<QImage> decodePicture(const QByteArray& bytes);

// Files over MaxPictureFileBytes are refused unread (TooLarge).
Result<QImage> loadPicture(const QString& path, FileKinds kinds = FileKinds::AnyReadable);

} // namespace mokorin
