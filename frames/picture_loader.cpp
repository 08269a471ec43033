#include "frames/picture_loader.h"

#include "frames/bmp_check.h"
#include "io/file_io.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <span>

namespace mokorin {

namespace {

// Pixels a run-length bitmap skips take colour 0 of its palette, instead of
// whatever the reader's buffer held.
void paintSkippedPixels(QImage& image, const BmpLayout& layout) {
    if (image.width() != int(layout.width) || image.height() != int(layout.height)) {
        image = QImage();
        return;
    }
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const uint fill = indexed ? 0u : qRgb(255, 255, 255);
    for (const auto& [from, to] : layout.unpainted) {
        for (std::uint64_t i = from; i < to; ++i) {
            const int x = int(i % layout.width);
            const int row = int(layout.height - 1 - i / layout.width); // bottom-up
            image.setPixel(x, row, fill);
        }
    }
}

} // namespace

QByteArray detectPictureFormat(const QByteArray& bytes) {
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (bytes.size() >= 6 && bytes.startsWith(QByteArray("\0\0\1\0", 4)) &&
        (bytes[4] != 0 || bytes[5] != 0)) {
        return "ico";
    }
    return {};
}

Result<QImage> decodePicture(const QByteArray& bytes, const PictureLimits& limits) {
    const QByteArray format = detectPictureFormat(bytes);
    if (format.isEmpty()) {
        return Error{.kind = ErrorKind::UnsupportedFormat};
    }
    const Error damaged{.kind = ErrorKind::DamagedPicture};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A picture announcing a huge size is refused before anything is decoded.
    const QSize size = reader.size();
    if (size.width() > limits.maxSide || size.height() > limits.maxSide) {
        return Error{.kind = ErrorKind::PictureTooLarge,
                     .value = std::max(size.width(), size.height()),
                     .limit = limits.maxSide};
    }
    // Said here rather than left to the reader, which would only fail.
    const int allowed = QImageReader::allocationLimit();
    const qint64 megabytes = (qint64{size.width()} * size.height() *
                              QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8) >>
                             20;
    if (allowed > 0 && megabytes > allowed) {
        return Error{.kind = ErrorKind::PictureTooLarge,
                     .flaw = Flaw::TooManyMegabytes,
                     .value = megabytes,
                     .limit = allowed};
    }
    std::optional<BmpLayout> bmp;
    if (format == "bmp") {
        bmp = checkBmp(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 static_cast<std::size_t>(bytes.size())));
        if (!bmp) {
            return damaged;
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return damaged;
    }
    if (bmp && !bmp->unpainted.empty()) {
        paintSkippedPixels(image, *bmp);
        if (image.isNull()) {
            return damaged;
        }
    }
    return image;
}

Result<QImage> loadPicture(const QString& path, FileKinds kinds, const PictureLimits& limits) {
    const Result<QByteArray> file = readWholeFile(path, limits.maxFileBytes, kinds);
    if (!file) {
        return file.error();
    }
    return decodePicture(*file, limits);
}

Result<QByteArray> encodePicture(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        return Error{.kind = ErrorKind::EncodeFailed, .detail = writer.errorString().toStdString()};
    }
    return bytes;
}

} // namespace mokorin
