/*
 * Decides from the raw bytes whether a bitmap's headers, colour table and pixel data lie inside
 * the file, without decoding a pixel. checkBmp reads the header fields and refuses combinations it
 * does not list. Plain pixel data is then measured by row size times height, while run-length data
 * goes to rleFits, which walks the codes and notes skipped pixels in the layout. The byte readers
 * check no bounds, so each size test must stay ahead of the reads it covers.
 */
#include "frames/bmp_check.h"

#include <cstdlib>

namespace mokorin {

namespace {

constexpr std::uint32_t FileHeaderBytes = 14;
// 2^28 is 268435456 pixels, or 16384 by 16384. Neither side can exceed 2^31, so the 64-bit product
// compared with this cannot overflow.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 28;

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

std::uint32_t u16(std::span<const std::uint8_t> f, std::size_t at) {
    return f[at] | (f[at + 1] << 8);
}
// Lowest byte first: 36 00 00 00 in hex reads as 54. The top byte is widened before its shift
// because 0x80 or more moved up 24 bits does not fit an int.
std::uint32_t u32(std::span<const std::uint8_t> f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (std::uint32_t{f[at + 3]} << 24);
}

// Walks run-length coded pixel data: every run and literal stays inside the
// picture, and the data ends with its end-of-bitmap mark inside the file.
bool rleFits(std::span<const std::uint8_t> f, std::size_t pos, std::uint64_t width,
             std::uint64_t height, bool fourBit, BmpLayout& layout) {
    std::uint64_t x = 0, y = 0;
    // Moves the cursor and records the pixels jumped over, end excluded. In a picture 10 wide, an
    // end of line at x = 7 in row 0 records 7 to 10; at x = 10 nothing was skipped and nothing is
    // recorded.
    auto skipTo = [&](std::uint64_t nx, std::uint64_t ny) {
        const std::uint64_t from = y * width + x, to = ny * width + nx;
        if (to > from)
            layout.unpainted.emplace_back(from, to);
        x = nx;
        y = ny;
    };
    while (pos + 2 <= f.size()) {
        const unsigned count = f[pos], code = f[pos + 1];
        pos += 2;
        if (count != 0) {
            // A run may fill its row exactly but not wrap into the next. The count is in pixels at
            // either depth, so fourBit plays no part here.
            if (y >= height || x + count > width)
                return false;
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of line
            // Ending the last row is allowed and leaves y equal to height; after that only an end
            // of bitmap or a move of nothing passes.
            if (y + 1 > height)
                return false;
            skipTo(0, y + 1);
            break;
        case 1: // end of bitmap
            skipTo(0, height);
            return true;
        case 2: { // move right and up
            if (pos + 2 > f.size())
                return false;
            const std::uint64_t nx = x + f[pos], ny = y + f[pos + 1];
            pos += 2;
            // The row past the picture may be reached, as by an end of line
            // on the last row, but only at its start: beyond it is no pixel.
            if (nx > width || ny > height || (ny == height && nx > 0))
                return false;
            skipTo(nx, ny);
            break;
        }
        default: { // literal pixels, padded to a 16-bit boundary
            if (y >= height || x + code > width)
                return false;
            // Five literal pixels take 3 bytes at four bits each, padded to 4, or 5 bytes at eight
            // bits, padded to 6.
            std::size_t bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (pos + bytes > f.size())
                return false;
            pos += bytes;
            x += code;
        }
        }
    }
    // The data ran out before an end-of-bitmap mark.
    return false;
}

} // namespace

std::optional<BmpLayout> checkBmp(std::span<const std::uint8_t> f) {
    if (f.size() < FileHeaderBytes + 12 || f[0] != 'B' || f[1] != 'M')
        return std::nullopt;
    const std::uint32_t offBits = u32(f, 10);
    const std::uint32_t infoBytes = u32(f, 14);

    std::int64_t width = 0, height = 0;
    std::uint32_t planes = 0, bpp = 0, compression = Rgb, colours = 0;
    std::uint32_t paletteEntryBytes = 4;
    if (infoBytes == 12) {
        width = u16(f, 18);
        height = u16(f, 20);
        planes = u16(f, 22);
        bpp = u16(f, 24);
        paletteEntryBytes = 3;
    } else if (infoBytes == 40 || infoBytes == 52 || infoBytes == 56 || infoBytes == 64 ||
               infoBytes == 108 || infoBytes == 124) {
        if (f.size() < FileHeaderBytes + 40)
            return std::nullopt;
        width = static_cast<std::int32_t>(u32(f, 18));
        height = static_cast<std::int32_t>(u32(f, 22));
        planes = u16(f, 26);
        bpp = u16(f, 28);
        compression = u32(f, 30);
        colours = u32(f, 46);
    } else {
        return std::nullopt;
    }

    const bool topDown = height < 0;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    // Taken in 64 bits, so even a height of -2^31 has a positive counterpart.
    const std::uint64_t h = static_cast<std::uint64_t>(std::llabs(height));
    if (planes != 1 || width <= 0 || h == 0 || w * h > MaxPixels)
        return std::nullopt;

    switch (compression) {
    case Rgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return std::nullopt;
        break;
    case Rle8:
    case Rle4:
        if (topDown || bpp != (compression == Rle8 ? 8u : 4u))
            return std::nullopt;
        break;
    case BitFields:
        if (bpp != 16 && bpp != 32)
            return std::nullopt;
        break;
    default: return std::nullopt;
    }

    // Header, masks and colour table must all be in the file.
    std::uint64_t headerEnd = FileHeaderBytes + std::uint64_t{infoBytes};
    if (compression == BitFields && infoBytes == 40)
        headerEnd += 12;
    if (bpp <= 8) {
        // A count of zero means the full table: 256 entries at 8 bits, which is 1024 bytes with
        // four-byte entries.
        const std::uint64_t entries = colours != 0 ? colours : (std::uint64_t{1} << bpp);
        if (entries > 256)
            return std::nullopt;
        headerEnd += entries * paletteEntryBytes;
    }
    if (headerEnd > f.size() || offBits < FileHeaderBytes + infoBytes || offBits >= f.size()) {
        return std::nullopt;
    }

    BmpLayout layout;
    layout.width = static_cast<std::uint32_t>(w);
    layout.height = static_cast<std::uint32_t>(h);
    if (compression == Rle8 || compression == Rle4) {
        if (!rleFits(f, offBits, w, h, compression == Rle4, layout))
            return std::nullopt;
        return layout;
    }
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which take 16 bytes.
    const std::uint64_t rowBytes = (w * bpp + 31) / 32 * 4;
    if (std::uint64_t{offBits} + rowBytes * h > f.size())
        return std::nullopt;
    return layout;
}

} // namespace mokorin
