#pragma once
// Pets carried from one table into another: a paste between files or
// editors, a pet taken over from a compared file, mkctool merge. The pets
// keep their bytes; their references to one another can follow them to their
// new numbers.

#include "data/pet_table.h"
#include "data/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mokorin {

// A pet as carried: the number it had where it came from, and its bytes.
struct CarriedPet {
    int from = 0;
    ParamBlock param{};
    ImageBlock image{};

    bool operator==(const CarriedPet&) const = default;
};

// What becomes of the carried pets' references to pets (evolution targets,
// life stones and their targets).
enum class RefChoice : std::uint8_t {
    Remap, // one to a carried pet names that pet's new number; the rest stay
    Keep,  // every one as it was
    Clear, // every one 0 (none)
};

// Pets `pets` of `source` (each 1..PetCount), in that order.
std::vector<CarriedPet> carryPets(const PetTable& source, std::span<const int> pets);

// Writes `pets` over `table` from number `at` on, at, at + 1, ..., each with
// its new number as PetNo and its references as `refs` says; the count rises
// where they run past the last pet. `at` is 1..PetCount + 1 (after the last
// pet: appended). All or nothing: BadMerge with NothingToPaste, NoPlace (`at`
// as `value`, PetCount + 1 as `limit`) or TooManyPets (the count it would
// make as `value`) changes nothing.
Result<void> placePets(PetTable& table, std::span<const CarriedPet> pets, int at, RefChoice refs);

} // namespace mokorin
