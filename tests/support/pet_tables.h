#pragma once
// Tables the checks find nothing wrong in, and stored frames' headers.

#include "data/frame_pixels.h"
#include "data/pet_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace mokorin::test {

// `count` pets, every value listed, each pet up to MaxPet with a dot in its
// front frame (a raised count shows no blank frame).
inline std::unique_ptr<PetTable> cleanTable(int count) {
    auto t = makeStartupTable();
    t->PetCount = static_cast<std::int16_t>(count);
    for (int p = 1; p <= MaxPet; ++p) {
        setFramePixel(t->PetImage[static_cast<std::size_t>(p)], 0, 7, 7, true);
    }
    return t;
}

// The header every stored frame gets: 16, 0, 16, 0.
inline constexpr std::array<std::uint8_t, FrameHeaderBytes> StoredFrameHeader{FrameSide, 0,
                                                                              FrameSide, 0};

// Writes that header over the first bytes of `frame`.
inline void stampFrameHeader(std::span<std::uint8_t> frame) {
    std::copy(StoredFrameHeader.begin(), StoredFrameHeader.end(), frame.begin());
}
inline void stampFrameHeader(ImageBlock& image, int slot) {
    stampFrameHeader(
        std::span<std::uint8_t>(image).subspan(static_cast<std::size_t>(frameOffset(slot))));
}

} // namespace mokorin::test
