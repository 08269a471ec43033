#pragma once
// Frames as the windows and pictures show them: the pixel layout, and the
// caption each slot carries.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "io/text_view.h"

#include <array>
#include <string_view>

namespace mokorin {

// The caption under each frame cell, by slot.
inline constexpr std::array<std::string_view, FrameCount> FrameCaption = {
    "前向き", "前向き_2", "怒り", "笑い", "眠り_1", "眠り_2", "左向き", "食べる", "右向き",
};

inline QString frameCaptionText(int slot) {
    return fromView(FrameCaption[static_cast<std::size_t>(slot)]);
}

} // namespace mokorin
