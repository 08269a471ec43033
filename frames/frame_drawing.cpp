/*
 * Carries frames between a pet's image block, the work picture, picture files and QImage.
 * RenderFrame puts a stored slot onto the work picture and StoreFrame samples that picture back
 * into a slot. LoadPictureFile fills the same work picture from a file, so a loaded picture can
 * then be stored as a frame. frameImage stands apart and draws a frame straight to an image.
 */
#include "frames/frame_drawing.h"

#include "data/frame_pixels.h"
#include "frames/frame_edit.h"
#include "frames/picture_loader.h"
#include "frames/raw_picture.h"
#include "io/file_io.h"

#include <QFile>

#include <algorithm>

#include <span>

namespace mokorin {

namespace {

// Reads what a raw picture import needs: the header and the first two bands,
// after checking that the file holds every band it announces.
Result<RawPictureGrid> readRawPicture(const QString& path, FileKinds kinds) {
    QFile file;
    if (Result<void> opened = openForReading(path, file, kinds); !opened) {
        return opened.error();
    }
    const auto readFailed = [&] {
        return Error{.kind = ErrorKind::ReadFailed, .detail = file.errorString().toStdString()};
    };
    const Error damaged{.kind = ErrorKind::DamagedPicture};
    // A file that ends early is no read error: fewer bytes come back, and the parser gets the
    // short span to judge.
    const QByteArray head = file.read(RawHeaderBytes);
    if (file.error() != QFileDevice::NoError) {
        return readFailed();
    }
    const auto header =
        parseRawPictureHeader(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                        static_cast<std::size_t>(head.size())));
    if (!header) {
        return damaged;
    }
    // Widened before multiplying so the product cannot overflow an int. A picture 20 wide with 5
    // bands needs only 40 bytes here.
    const qint64 wanted = qint64{header->width} * std::min(header->bands, 2);
    const QByteArray bytes = head + file.read(wanted);
    if (file.error() != QFileDevice::NoError) {
        return readFailed();
    }
    // The decoder gets header and bands as one run of bytes, plus the real file size, because the
    // bytes read may be only part of the file.
    const auto grid =
        decodeRawPicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         static_cast<std::uint64_t>(file.size()));
    if (!grid) {
        return damaged;
    }
    return *grid;
}

} // namespace

QImage RenderFrame(WorkPicture& picture, const ImageBlock& image, int slot) {
    picture.reset();
    // Every point is drawn, so nothing of the background stays in the grid.
    std::array<std::uint16_t, FrameSide> columns{};
    std::array<std::uint16_t, FrameSide> all{};
    const int bands = frameOffset(slot) + FrameHeaderBytes;
    for (int x = 0; x < FrameSide; ++x) {
        // The first band gives the low byte and the second, FrameSide bytes on, the high byte:
        // 0x01 and 0x80 make 0x8001.
        columns[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(
            image[static_cast<std::size_t>(bands + x)] |
            (image[static_cast<std::size_t>(bands + FrameSide + x)] << 8));
        all[static_cast<std::size_t>(x)] = 0xFFFF;
    }
    picture.drawGrid(columns, all);
    return picture.image();
}

void StoreFrame(const WorkPicture& picture, ImageBlock& image, int slot) {
    // Built aside with its header and all 256 dots, then copied over the whole slot, so nothing of
    // the old frame remains.
    FrameData frame{};
    stampHeader(frame);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            setFrameDot(frame, x, y, picture.isBlack(x, y));
        }
    }
    putFrame(image, slot, frame);
}

Result<void> LoadPictureFile(const QString& path, WorkPicture& picture, FileKinds kinds) {
    if (path.endsWith(QLatin1String(".mmp"), Qt::CaseSensitive)) {
        const Result<RawPictureGrid> grid = readRawPicture(path, kinds);
        if (!grid) {
            return grid.error();
        }
        // Reset only once the read has succeeded, so a failure leaves the picture alone. It is
        // needed because the grid may not cover every point.
        picture.reset();
        picture.drawGrid(grid->columns, grid->covered);
        return {};
    }
    const Result<QImage> loaded = loadPicture(path, kinds);
    if (!loaded) {
        return loaded.error();
    }
    picture.setPicture(*loaded);
    return {};
}

QImage frameImage(const FrameData& frame, int scale) {
    QImage image(FrameSide * scale, FrameSide * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            if (frameDot(frame, x, y)) {
                for (int dy = 0; dy < scale; ++dy) {
                    // RGB32 holds one QRgb per pixel, so a row can be filled as an array. At scale
                    // 4, dot (3, 5) fills pixels 12 to 15 of rows 20 to 23.
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy));
                    std::fill(line + x * scale, line + (x + 1) * scale, qRgb(0, 0, 0));
                }
            }
        }
    }
    return image;
}

} // namespace mokorin
