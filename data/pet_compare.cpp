/*
 * Compares two tables at three depths: whole pets, the dots of one frame, and the bytes of one
 * parameter block. comparePets asks comparePet about each number, which settles by the counts
 * whether both tables hold the pet and only then lets samePet compare bytes. The functions share
 * no state and change neither table.
 */
#include "data/pet_compare.h"

#include <algorithm>

namespace mokorin {

namespace {

// RecLen and PetNo: bytes 0..3 of a block.
constexpr int FirstComparedByte = Field::PetNo + 2;

bool sameParams(const ParamBlock& a, const ParamBlock& b) {
    return std::equal(a.begin() + FirstComparedByte, a.end(), b.begin() + FirstComparedByte);
}

} // namespace

bool samePet(const PetTable& here, const PetTable& there, int pet) {
    const auto row = static_cast<std::size_t>(pet);
    return here.PetImage[row] == there.PetImage[row] &&
           sameParams(here.PetParam[row], there.PetParam[row]);
}

PetMatch comparePet(const PetTable& here, const PetTable& there, int pet) {
    // The counts are tested before any bytes, because a row above a table's count is not one of
    // its pets, whatever it holds. A number above both counts would give OnlyHere; comparePets
    // stops at the larger count and so never asks for one.
    if (pet > there.PetCount) {
        return PetMatch::OnlyHere;
    }
    if (pet > here.PetCount) {
        return PetMatch::OnlyThere;
    }
    return samePet(here, there, pet) ? PetMatch::Same : PetMatch::Differs;
}

std::vector<PetMatch> comparePets(const PetTable& here, const PetTable& there) {
    const int pets = std::max<int>(here.PetCount, there.PetCount);
    std::vector<PetMatch> matches;
    matches.reserve(static_cast<std::size_t>(pets));
    for (int pet = 1; pet <= pets; ++pet) {
        matches.push_back(comparePet(here, there, pet));
    }
    return matches;
}

FrameDots differingDots(const ImageBlock& here, const ImageBlock& there, int slot) {
    FrameDots dots;
    for (int y = 0; y < FrameSide; ++y) {
        for (int x = 0; x < FrameSide; ++x) {
            // Pixels alone are compared, so frames that differ only in width or height give no
            // dots although frameDiffers is true.
            if (framePixel(here, slot, x, y) != framePixel(there, slot, x, y)) {
                dots.set(static_cast<std::size_t>(FrameSide * y + x));
            }
        }
    }
    return dots;
}

bool frameDiffers(const ImageBlock& here, const ImageBlock& there, int slot) {
    const auto first = frameOffset(slot);
    return !std::equal(here.begin() + first, here.begin() + first + FrameBytes,
                       there.begin() + first);
}

std::vector<ByteChange> bytesNotShown(const ParamBlock& here, const ParamBlock& there,
                                      std::span<const PetField* const> shown) {
    // Patching a copy settles bytes that several fields share: the bits of a shown field become
    // equal, and any others still make the byte differ.
    ParamBlock taken = here;
    for (const PetField* field : shown) {
        writeField(taken, *field, readField(there, *field));
    }
    std::vector<ByteChange> left;
    for (int i = FirstComparedByte; i < ParamBytes; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (taken[at] != there[at]) {
            // The entry holds the byte as `here` has it, not the patched one.
            left.push_back({i, here[at], there[at]});
        }
    }
    return left;
}

} // namespace mokorin
