#pragma once
// What differs between two tables, pet by pet: named fields, frames, and the
// bytes of a parameter block that no field names.

#include "data/field_map.h"
#include "data/pet_table.h"

#include <cstdint>
#include <vector>

namespace mokorin {

struct FieldChange {
    const FieldSite* site;
    int before;
    int after;
};

struct FrameChange {
    int slot;
    bool pixels; // false: only the width and height bytes differ
};

struct ByteChange {
    int offset; // in the parameter block
    std::uint8_t before;
    std::uint8_t after;
};

struct PetDiff {
    int pet;
    std::vector<FieldChange> fields; // in block order
    std::vector<FrameChange> frames; // in slot order
    std::vector<ByteChange> bytes;   // bytes no field names
};

struct TableDiff {
    int countBefore = 0;
    int countAfter = 0;
    // Pets in both tables that differ, in pet order; pets above the smaller
    // count are in one table only and are not compared.
    std::vector<PetDiff> pets;

    bool same() const { return countBefore == countAfter && pets.empty(); }
};

TableDiff diffTables(const PetTable& before, const PetTable& after);

} // namespace mokorin
