#pragma once
// Picture files through Qt's image reader, limited to a short list of
// formats recognised by their content, whatever the file is called; and
// pictures encoded through Qt's image writer.

#include "data/result.h"
#include "io/file_io.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace mokorin {

inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;
// Wider or taller pictures are refused unread.
inline constexpr int MaxPictureSide = 4096;

// How large a picture is read at all. Frames need only a small corner, but a
// contact sheet is read whole.
struct PictureLimits {
    qint64 maxFileBytes = MaxPictureFileBytes;
    int maxSide = MaxPictureSide;
    int maxMegabytes = 0; // the decoded picture's; 0: Qt's allocation limit only
};

// "bmp", "png", "gif", "ico" or "jpeg" when the bytes look like one of them.
QByteArray detectPictureFormat(const QByteArray& bytes);

// The picture in `bytes`, with any text it carries (QImage::text). Refused: a
// format not on the list (UnsupportedFormat), larger than `maxSide` either
// way or beyond the memory Qt's reader allows (PictureTooLarge), damaged, or
// (for a bitmap) headers that do not fit the file (DamagedPicture).
Result<QImage> decodePicture(const QByteArray& bytes, const PictureLimits& limits = {});

// The size a picture's header announces, read without decoding anything;
// empty when the format is not on the list or the header is unreadable (for
// a PNG, also when a chunk runs past the end of the file).
QSize announcedPictureSize(const QByteArray& bytes);

// A PNG read one row at a time into one bit per pixel, set where the pixel
// is opaque exact black (Format_Mono, colour 1 black, colour 0 white), with
// the text it carries: all a contact sheet needs of its picture, in a
// thirty-second of the memory the RGBA picture takes. Refused like
// decodePicture: UnsupportedFormat when not a PNG, DamagedPicture (a chunk
// running past the end of the file or no IEND among them).
Result<QImage> decodeBlackMask(const QByteArray& bytes);

// Files over `maxFileBytes` are refused unread (TooLarge).
Result<QImage> loadPicture(const QString& path, FileKinds kinds = FileKinds::AnyReadable,
                           const PictureLimits& limits = {});

// `image` as a file of `format` ("png", "bmp"), its text included where the
// format keeps text. EncodeFailed with the writer's words when it refuses.
Result<QByteArray> encodePicture(const QImage& image, const char* format);

} // namespace mokorin
