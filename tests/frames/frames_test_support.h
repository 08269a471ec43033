#pragma once
// Small file helpers for the picture tests (their main() holds the
// QGuiApplication), and image blocks to draw.

#include "data/pet_table.h"
#include "support/test_files.h"

#include <random>

namespace mokorin::test {

// Every byte random, headers included, so a header written where it should
// not be shows.
inline ImageBlock noiseImage(unsigned seed) {
    std::mt19937 rng(seed);
    ImageBlock image;
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(rng());
    }
    return image;
}

} // namespace mokorin::test
