#pragma once
// Frames as the windows and pictures show them: the pixel layout, and the
// caption each slot carries.

#include "data/frame_pixels.h"
#include "data/pet_table.h"
#include "io/field_captions.h"
#include "io/text_view.h"

#include <array>
#include <string_view>

namespace mokorin {

inline QString frameCaptionText(int slot) {
    return fromView(FrameCaption[static_cast<std::size_t>(slot)]);
}

} // namespace mokorin
