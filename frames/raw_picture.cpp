/*
 * Decodes a raw picture: a header with two little-endian sizes, then bands of eight rows, one byte
 * per column. Only the top left 16 x 16 points are kept, with covered marking those the picture
 * reaches.
 */
#include "frames/raw_picture.h"

#include <algorithm>

namespace mokorin {

std::optional<RawPictureHeader> parseRawPictureHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < RawHeaderBytes || bytes[1] >= 128 || bytes[3] >= 128) {
        return std::nullopt;
    }
    RawPictureHeader h;
    h.width = bytes[0] | (bytes[1] << 8);
    h.height = bytes[2] | (bytes[3] << 8);
    // Height 8 is one band and 9 is two. Zero needs its own case, as -1 / 8 + 1 would give 1.
    h.bands = h.height == 0 ? 0 : (h.height - 1) / 8 + 1;
    return h;
}

std::optional<RawPictureGrid> decodeRawPicture(std::span<const std::uint8_t> bytes,
                                               std::uint64_t fileSize) {
    const auto header = parseRawPictureHeader(bytes);
    if (!header || fileSize < RawHeaderBytes + header->dataBytes()) {
        return std::nullopt;
    }
    RawPictureGrid grid;
    const int bands = std::min(header->bands, 2);
    const int columns = std::min(header->width, 16);
    for (int b = 0; b < bands; ++b) {
        for (int x = 0; x < columns; ++x) {
            // The stride is the full width, even when only 16 columns are kept.
            const std::size_t at =
                RawHeaderBytes + std::size_t(header->width) * std::size_t(b) + std::size_t(x);
            if (at >= bytes.size()) {
                return std::nullopt; // the caller gave us less than it promised
            }
            grid.columns[x] |= static_cast<std::uint16_t>(bytes[at] << (8 * b));
            grid.covered[x] |= static_cast<std::uint16_t>(0xFF << (8 * b));
        }
    }
    return grid;
}

} // namespace mokorin
