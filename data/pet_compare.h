#pragma once
// Two files side by side, pet by pet: which pets are the same, which differ,
// and which one file alone holds; a frame's differing dots; the bytes of a
// block that the shown fields leave unexplained.

#include "data/field_map.h"
#include "data/frame_pixels.h"
#include "data/pet_diff.h"
#include "data/pet_table.h"

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace mokorin {

enum class PetMatch : std::uint8_t {
    Same,
    Differs,
    OnlyHere,  // above the other file's count
    OnlyThere, // above this file's count
};

// Pet `pet` of both tables, compared without RecLen and PetNo: a save
// rewrites the one and showing a pet the other, so they say nothing of the pet.
bool samePet(const PetTable& here, const PetTable& there, int pet);
PetMatch comparePet(const PetTable& here, const PetTable& there, int pet);
// Pets 1..max(counts): element i is pet i + 1.
std::vector<PetMatch> comparePets(const PetTable& here, const PetTable& there);

// The dots of frame `slot` that differ: bit 16y + x.
using FrameDots = std::bitset<FrameSide * FrameSide>;
FrameDots differingDots(const ImageBlock& here, const ImageBlock& there, int slot);
// Whether any of the frame's 36 bytes differ, its width and height included.
bool frameDiffers(const ImageBlock& here, const ImageBlock& there, int slot);

// The bytes of `here` that still differ from `there` once every field of
// `shown` takes `there`'s value: bytes no field names, and bits no shown
// field covers. RecLen and PetNo are left out, as samePet leaves them.
std::vector<ByteChange> bytesNotShown(const ParamBlock& here, const ParamBlock& there,
                                      std::span<const PetField* const> shown);

} // namespace mokorin
