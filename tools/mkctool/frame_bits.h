#pragma once
// Pixel addressing of the nine 16x16 one-bit frames in a pet's image block.
// Standard library only, so any layer can use it.

#include <cassert>
#include <cstdint>
#include <span>

namespace mokorin {

inline constexpr int FrameSlots = 9;
inline constexpr int FrameSide = 16;
inline constexpr int FrameStride = 36;     // bytes per slot
inline constexpr int FrameHeaderBytes = 4; // width and height, not pixels
inline constexpr int FrameImageBytes = FrameSlots * FrameStride;

struct PixelBit {
    int byte;
    std::uint8_t mask;
};

// Rows come in two bands of eight: one byte per column per band, the top row
// of the band in bit 0. A set bit is black.
constexpr PixelBit pixelBit(int slot, int x, int y) {
    assert(slot >= 0 && slot < FrameSlots && x >= 0 && x < FrameSide && y >= 0 && y < FrameSide);
    return {FrameStride * slot + FrameHeaderBytes + FrameSide * (y / 8) + x,
            static_cast<std::uint8_t>(1u << (y % 8))};
}

inline bool pixelAt(std::span<const std::uint8_t, FrameImageBytes> image, int slot, int x, int y) {
    const PixelBit b = pixelBit(slot, x, y);
    return (image[b.byte] & b.mask) != 0;
}

inline void setPixel(std::span<std::uint8_t, FrameImageBytes> image, int slot, int x, int y,
                     bool black) {
    const PixelBit b = pixelBit(slot, x, y);
    image[b.byte] =
        static_cast<std::uint8_t>(black ? image[b.byte] | b.mask : image[b.byte] & ~b.mask);
}

} // namespace mokorin
