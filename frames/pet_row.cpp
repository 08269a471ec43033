/*
 * Converts frames to picture files and back: one frame as PNG, BMP or raw bytes, or all of them
 * side by side in a scaled row. renderPetRow paints each dot as a block of scale x scale points,
 * and readPetRow works the scale out from the width and lets sampleFrame look at the centre of
 * each block. A rendered row therefore reads back with the same dots.
 */
#include "frames/pet_row.h"

#include "frames/frame_drawing.h"
#include "frames/picture_loader.h"
#include "frames/work_picture.h"

#include <cassert>

namespace mokorin {

std::optional<FrameFileFormat> frameFileFormatFor(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return FrameFileFormat::Png;
    }
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        return FrameFileFormat::Bmp;
    }
    if (path.endsWith(QLatin1String(".mmp"), Qt::CaseSensitive)) {
        return FrameFileFormat::Raw;
    }
    return std::nullopt;
}

Result<QByteArray> encodeFrame(const ImageBlock& image, int slot, FrameFileFormat format) {
    assert(slot >= 0 && slot < FrameCount);
    if (format == FrameFileFormat::Raw) {
        // A never-imported frame has zeros in its own header, which in a raw
        // file would mean an empty picture.
        QByteArray bytes("\x10\x00\x10\x00", FrameHeaderBytes);
        // Skips the frame's own header, as one has just been written, so the file is FrameBytes
        // long in all.
        bytes.append(reinterpret_cast<const char*>(image.data()) + frameOffset(slot) +
                         FrameHeaderBytes,
                     FrameBytes - FrameHeaderBytes);
        return bytes;
    }
    WorkPicture work;
    return encodePicture(RenderFrame(work, image, slot),
                         format == FrameFileFormat::Png ? "png" : "bmp");
}

QImage renderPetRow(const ImageBlock& image, int scale) {
    if (scale < 1 || scale > MaxPetRowScale) {
        return {};
    }
    QImage row(PetRowWidth * scale, FrameSide * scale, QImage::Format_Grayscale8);
    for (int y = 0; y < row.height(); ++y) {
        uchar* line = row.scanLine(y);
        for (int x = 0; x < row.width(); ++x) {
            // At scale 3, x = 50 is point 16, which is column 0 of slot 1.
            const int point = x / scale;
            line[x] = framePixel(image, point / FrameSide, point % FrameSide, y / scale) ? 0 : 255;
        }
    }
    return row;
}

FrameData sampleFrame(const QImage& picture, QPoint topLeft, int scale) {
    // The dots after the header start as zeros, that is white, so the loop only has to set the
    // black ones.
    FrameData frame{16, 0, 16, 0};
    // Rounds down and stays inside the block: 0 at scale 1, 2 at scale 4.
    const int centre = scale / 2;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            // pixel() gives opaque colours an alpha of 255: a transparent
            // "black" is not black, as in a frame import.
            const QRgb point =
                picture.pixel(topLeft.x() + x * scale + centre, topLeft.y() + y * scale + centre);
            if (point == qRgb(0, 0, 0)) {
                // Row y is bit y % 8 of its byte, so row 10 sets bit 2.
                frame[static_cast<std::size_t>(framePixelByte(0, x, y))] |=
                    static_cast<std::uint8_t>(1u << (y % 8));
            }
        }
    }
    return frame;
}

Result<PetRowFrames> readPetRow(const QImage& picture) {
    const int scale = picture.width() / PetRowWidth;
    // The division drops a remainder, so the width is multiplied back: 300 points give scale 2,
    // but 144 * 2 is 288, and the picture is refused. A null picture has width 0 and fails at
    // scale < 1.
    if (scale < 1 || scale > MaxPetRowScale || picture.width() != PetRowWidth * scale ||
        picture.height() != FrameSide * scale) {
        return Error{.kind = ErrorKind::UnfitPicture,
                     .flaw = Flaw::NotPetRow,
                     .limit = MaxPetRowScale,
                     .width = picture.width(),
                     .height = picture.height()};
    }
    PetRowFrames frames;
    for (int s = 0; s < FrameCount; ++s) {
        frames[static_cast<std::size_t>(s)] =
            sampleFrame(picture, QPoint(s * FrameSide * scale, 0), scale);
    }
    return frames;
}

} // namespace mokorin
