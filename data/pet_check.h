#pragma once
// What in a table the editor cannot show or a player would miss: a pet
// reference past the pet count, a value its list has no entry for, and a pet
// whose front frame is blank.

#include "data/field_map.h"
#include "data/pet_table.h"

#include <cstdint>
#include <vector>

namespace mokorin {

enum class ProblemKind : std::uint8_t {
    ReferenceAboveCount, // a pet reference above PetCount
    ValueOutsideList,    // above the last entry of the field's list
    EmptyFrontFrame,     // slot 0 has no black point
};

struct PetProblem {
    int pet = 0;
    ProblemKind what = ProblemKind::ValueOutsideList;
    const FieldSite* site = nullptr; // the field; nullptr for EmptyFrontFrame
    int value = 0;                   // the field's value; 0 for EmptyFrontFrame
};

// Every problem of pets 1..PetCount, in pet order, each pet's fields in
// block order and its frame last.
std::vector<PetProblem> checkTable(const PetTable& table);
// The problems of one pet.
std::vector<PetProblem> petProblems(const PetTable& table, int pet);
// Whether `pet` has any problem; stops at the first and allocates nothing.
bool hasProblem(const PetTable& table, int pet);

} // namespace mokorin
