#pragma once
// Checks a bitmap file's headers and pixel data against the file before it
// goes to the image reader, which would otherwise fill a cut-short or
// badly run-length coded picture with whatever memory it had.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace mokorin {

struct BmpLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Run-length pictures may skip pixels (end of line, move, early end of
    // bitmap); the reader leaves those undefined. Ranges of pixel indices
    // (row * width + column, rows counted from the bottom) never painted.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> unpainted;
};

// The picture's layout when its headers and pixel data fit the file.
std::optional<BmpLayout> checkBmp(std::span<const std::uint8_t> file);

} // namespace mokorin
