#include "frames/frame_drawing.h"

#include "frames/frame_layout.h"
#include "frames/picture_loader.h"
#include "frames/raw_picture.h"
#include "io/file_io.h"

#include <QFile>

#include <span>

namespace mokorin {

namespace {

// Reads what a raw picture import needs: the header and the first two bands,
// after checking that the file holds every band it announces.
std::optional<RawPictureGrid> readRawPicture(const QString& path, FileKinds kinds) {
    QFile file;
    if (openForReading(path, file, kinds)) {
        return std::nullopt;
    }
    const QByteArray head = file.read(RawHeaderBytes);
    const auto header =
        parseRawPictureHeader(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                        static_cast<std::size_t>(head.size())));
    if (!header) {
        return std::nullopt;
    }
    const qint64 wanted = qint64{header->width} * std::min(header->bands, 2);
    const QByteArray bytes = head + file.read(wanted);
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return decodeRawPicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            static_cast<std::uint64_t>(file.size()));
}

} // namespace

QImage RenderFrame(WorkPicture& picture, const ImageBlock& image, int slot) {
    picture.reset();
    // Every point is drawn, so nothing of the background stays in the grid.
    std::array<std::uint16_t, FrameSide> columns{};
    std::array<std::uint16_t, FrameSide> all{};
    const int bands = frameOffset(slot) + FrameHeaderBytes;
    for (int x = 0; x < FrameSide; ++x) {
        columns[static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(
            image[static_cast<std::size_t>(bands + x)] |
            (image[static_cast<std::size_t>(bands + FrameSide + x)] << 8));
        all[static_cast<std::size_t>(x)] = 0xFFFF;
    }
    picture.drawGrid(columns, all);
    return picture.image();
}

void StoreFrame(const WorkPicture& picture, ImageBlock& image, int slot) {
    const int a = frameOffset(slot);
    image[a] = 16;
    image[a + 1] = 0;
    image[a + 2] = 16;
    image[a + 3] = 0;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            setFramePixel(image, slot, x, y, picture.isBlack(x, y));
        }
    }
}

bool LoadPictureFile(const QString& path, WorkPicture& picture, FileKinds kinds) {
    if (path.endsWith(QLatin1String(".mmp"), Qt::CaseSensitive)) {
        const auto grid = readRawPicture(path, kinds);
        if (!grid) {
            return false;
        }
        picture.reset();
        picture.drawGrid(grid->columns, grid->covered);
        return true;
    }
    const auto loaded = loadPicture(path, kinds);
    if (!loaded) {
        return false;
    }
    picture.setPicture(*loaded);
    return true;
}

} // namespace mokorin
