#pragma once
// Copying a pet to another number, and moving a pet to a new number with
// every reference to the pets it shifts renumbered.

#include "data/pet_table.h"

#include <string_view>
#include <vector>

namespace mokorin {

// Pet `from`'s parameters and frames over pet `to` (both 1..MaxPet), with
// PetNo `to`. Its references are copied as they are: the copy evolves into
// what the original does.
void duplicatePet(PetTable& table, int from, int to);
// Whether pet `pet` holds only what a new row holds (its record length and
// number aside): nothing would be lost by writing over it.
bool isBlankPet(const PetTable& table, int pet);

// A pet reference that named no pet (above the pet count) and was kept.
struct LeftReference {
    int pet;                // the pet holding it, by its number after the move
    int offset;             // the field's offset in the parameter block
    std::string_view field; // the field's name
    int value;
};

struct RenumberReport {
    std::vector<LeftReference> leftAsIs; // in pet order, then block order
};

// The number pet `pet` has after pet `from` moves to `to`: the pets between
// shift by one toward `from`'s old place, as in a list.
constexpr int movedNumber(int pet, int from, int to) {
    if (pet == from) {
        return to;
    }
    if (from < to && pet > from && pet <= to) {
        return pet - 1;
    }
    if (to < from && pet >= to && pet < from) {
        return pet + 1;
    }
    return pet;
}

// Moves pet `from` to number `to` (both 1..PetCount) and renumbers every
// pet reference, PetNo and CurPet of pets 1..PetCount to match, so each
// still names the same pet. 0 (none, no choice yet) and references above
// the count stay as they are; the latter are reported.
RenumberReport movePet(PetTable& table, int from, int to);

} // namespace mokorin
