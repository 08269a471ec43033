#pragma once
// Raw picture files (".mmp"): width and height as 16-bit little-endian
// values, then floor((H - 1) / 8) + 1 bands of W column bytes; bit k of the
// byte of column x in band b is pixel (x, 8b + k). The last band is drawn
// eight rows deep whatever H is.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace mokorin {

inline constexpr int RawHeaderBytes = 4;

struct RawPictureHeader {
    int width = 0;
    int height = 0;
    int bands = 0;
    std::uint64_t dataBytes() const { return std::uint64_t(width) * std::uint64_t(bands); }
};

// The pixels of a raw picture that land on a 16 x 16 grid: bit y of
// columns[x] is pixel (x, y). Points outside the picture are absent
// (`covered` clear) and keep the grid's background.
struct RawPictureGrid {
    std::array<std::uint16_t, 16> columns{};
    std::array<std::uint16_t, 16> covered{};
};

// Refuses headers whose width or height is 32768 or more.
std::optional<RawPictureHeader> parseRawPictureHeader(std::span<const std::uint8_t> bytes);

// `bytes` holds the start of the file (at least the header and the first two
// bands, or all of it); `fileSize` is the whole file's size. A file shorter
// than its header announces is refused.
std::optional<RawPictureGrid> decodeRawPicture(std::span<const std::uint8_t> bytes,
                                               std::uint64_t fileSize);

} // namespace mokorin
