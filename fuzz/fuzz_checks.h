#pragma once
// What every fuzz target checks with: a broken promise stops the run on the
// spot, and two tables compared byte for byte.

#include "data/pet_table.h"

#include <cstring>

namespace mokorin::fuzz {

inline void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

inline bool sameTable(const PetTable& a, const PetTable& b) {
    return std::memcmp(a.PetParam.data(), b.PetParam.data(), sizeof a.PetParam) == 0 &&
           std::memcmp(a.PetImage.data(), b.PetImage.data(), sizeof a.PetImage) == 0 &&
           a.PetCount == b.PetCount && a.CurPet == b.CurPet;
}

} // namespace mokorin::fuzz
