#pragma once
// Where a frame's pixels live in a pet's image block. Frame slot s is bytes
// 36s..36s+35: width and height (16, 0, 16, 0 once imported; never read for
// drawing), then two bands of 16 column bytes. Bit k of the byte of column x
// in band b is pixel (x, 8b + k); 1 = black.

#include "data/pet_table.h"

#include <array>
#include <cstdint>
#include <span>

namespace mokorin {

inline constexpr int FrameSide = 16;
inline constexpr int FrameHeaderBytes = 4;

// One frame's 36 bytes, header included, as they sit in the image block.
using FrameData = std::array<std::uint8_t, FrameBytes>;

constexpr int frameOffset(int slot) {
    return FrameBytes * slot;
}

constexpr int framePixelByte(int slot, int x, int y) {
    return frameOffset(slot) + FrameHeaderBytes + FrameSide * (y / 8) + x;
}

inline bool framePixel(std::span<const std::uint8_t, ImageBytes> image, int slot, int x, int y) {
    return (image[static_cast<std::size_t>(framePixelByte(slot, x, y))] >> (y % 8)) & 1;
}

inline void setFramePixel(std::span<std::uint8_t, ImageBytes> image, int slot, int x, int y,
                          bool black) {
    std::uint8_t& b = image[static_cast<std::size_t>(framePixelByte(slot, x, y))];
    const auto bit = static_cast<std::uint8_t>(1u << (y % 8));
    b = black ? static_cast<std::uint8_t>(b | bit) : static_cast<std::uint8_t>(b & ~bit);
}

} // namespace mokorin
