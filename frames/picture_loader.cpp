#include "frames/picture_loader.h"

#include "frames/bmp_check.h"
#include "io/file_io.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <png.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <span>
#include <vector>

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

// libpng reads from memory through this.
struct PngSource {
    const png_byte* data;
    std::size_t size;
    std::size_t at;
};

void readPngBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) {
        png_error(png, "truncated");
    }
    std::copy_n(source->data + source->at, length, out);
    source->at += length;
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Whether every chunk of a PNG up to IEND lies within the file. A reader
// allocates what a chunk's length announces before reading it, so one
// damaged length in a file of a few hundred bytes costs a gigabyte.
bool pngChunksFit(const QByteArray& bytes) {
    qsizetype at = 8;
    while (bytes.size() - at >= 12) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        const qint64 length = qint64{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (length > bytes.size() - at - 12) {
            return false;
        }
        if (std::memcmp(p + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<qsizetype>(length);
    }
    return false;
}

// libpng reports errors by longjmp back to the setjmp below: these two own
// nothing with a destructor, so that the jump skips none.
bool readPngHeader(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    // Every pixel as 8-bit RGBA, 16-bit channels rounded as Qt's reader
    // rounds them.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t{png_get_image_width(png, info)} * 4;
}

bool readPngMaskRows(png_structp png, png_infop info, QImage& mask, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int width = mask.width();
    const int height = mask.height();
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // An interlaced pass writes only its own pixels into the row.
        const int firstX = interlaced ? int(PNG_PASS_START_COL(pass)) : 0;
        const int stepX = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
        for (int y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            if (interlaced && (!PNG_ROW_IN_INTERLACE_PASS(y, pass) || firstX >= width)) {
                continue;
            }
            uchar* bits = mask.scanLine(y);
            for (int x = firstX; x < width; x += stepX) {
                const png_byte* p = row + std::size_t(x) * 4;
                if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0xff) {
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
                }
            }
        }
    }
    png_read_end(png, info);
    return true;
}

} // namespace

QSize announcedPictureSize(const QByteArray& bytes) {
    const QByteArray format = detectPictureFormat(bytes);
    if (format.isEmpty() || (format == "png" && !pngChunksFit(bytes))) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}

Result<QImage> decodeBlackMask(const QByteArray& bytes) {
    if (detectPictureFormat(bytes) != "png") {
        return Error{.kind = ErrorKind::UnsupportedFormat};
    }
    const Error damaged{.kind = ErrorKind::DamagedPicture};
    if (!pngChunksFit(bytes)) {
        return damaged;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release() { png_destroy_read_struct(&png, &info, nullptr); }
    } release{png, info};
    if (!info) {
        return damaged;
    }
    PngSource source{reinterpret_cast<const png_byte*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()), 0};
    png_set_read_fn(png, &source, readPngBytes);
    if (!readPngHeader(png, info)) {
        return damaged;
    }
    const auto width = png_get_image_width(png, info);
    const auto height = png_get_image_height(png, info);
    if (width > uint(INT_MAX / 4) || height > uint(INT_MAX)) {
        return Error{.kind = ErrorKind::PictureTooLarge,
                     .value = std::max<qint64>(width, height),
                     .limit = INT_MAX / 4};
    }
    QImage mask(int(width), int(height), QImage::Format_Mono);
    if (mask.isNull()) {
        return Error{.kind = ErrorKind::PictureTooLarge,
                     .flaw = Flaw::TooManyMegabytes,
                     .value = ((qint64{width} + 31) / 32 * 4 * height) >> 20,
                     .limit = QImageReader::allocationLimit()};
    }
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.fill(0);
    std::vector<png_byte> row(std::size_t{width} * 4);
    if (!readPngMaskRows(png, info, mask, row.data())) {
        return damaged;
    }
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        const png_text& t = texts[i];
        // As Qt's reader gives them: international text in UTF-8, the rest
        // in Latin-1.
        const bool international = t.compression >= PNG_ITXT_COMPRESSION_NONE;
        mask.setText(QString::fromLatin1(t.key),
                     international ? QString::fromUtf8(t.text, qsizetype(t.itxt_length))
                                   : QString::fromLatin1(t.text, qsizetype(t.text_length)));
    }
    return mask;
}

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
    int allowed = QImageReader::allocationLimit();
    if (limits.maxMegabytes > 0) {
        allowed = allowed > 0 ? std::min(allowed, limits.maxMegabytes) : limits.maxMegabytes;
    }
    // A damaged header can leave the reader answering a format that is none
    // (a bare JPEG start gives whatever its memory held), which Qt's format
    // table must not be asked: held as a number until it is known good.
    const int announced = reader.imageFormat();
    const int bits =
        announced > QImage::Format_Invalid && announced < QImage::NImageFormats
            ? QImage::toPixelFormat(static_cast<QImage::Format>(announced)).bitsPerPixel()
            : 32;
    const qint64 megabytes = (qint64{size.width()} * size.height() * bits / 8) >> 20;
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
