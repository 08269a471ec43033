#pragma once
// The animation preview: six cells, each alternating between two frame slots.

#include <array>
#include <string_view>

namespace mokorin {

inline constexpr int PreviewCells = 6;

inline constexpr std::array<std::string_view, PreviewCells> PreviewCaption = {
    "正面", "怒り", "笑い", "眠り", "食べる", "いやいや",
};

// AnimPhaseSlots[set][cell]: the frame slot that preview cell shows in that set.
inline constexpr std::array<std::array<int, PreviewCells>, 2> AnimPhaseSlots = {{
    {0, 2, 0, 4, 6, 8},
    {1, 0, 3, 5, 7, 6},
}};

} // namespace mokorin
