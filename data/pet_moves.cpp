/*
 * Copies a pet to another row, tells whether a row still holds only its defaults, and moves a pet
 * within the list. movePet first rotates the rows between the two places, then passes PetNo, the
 * references and CurPet through movedNumber, so that the numbers follow the rows. Rows above
 * PetCount take no part in a move.
 */
#include "data/pet_moves.h"

#include "data/field_map.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace mokorin {

// PetCount is not raised, so a copy to a row above it does not yet count as a pet.
void duplicatePet(PetTable& table, int from, int to) {
    assert(from >= 1 && from <= MaxPet && to >= 1 && to <= MaxPet);
    table.PetParam[static_cast<std::size_t>(to)] = table.PetParam[static_cast<std::size_t>(from)];
    table.PetImage[static_cast<std::size_t>(to)] = table.PetImage[static_cast<std::size_t>(from)];
    table.setParamWord(to, Field::PetNo, static_cast<std::uint16_t>(to));
}

bool isBlankPet(const PetTable& table, int pet) {
    // The blank table is built by InitPets on the first call and kept. It is compared row by row,
    // so defaults that vary with the pet number would still match.
    static const std::unique_ptr<PetTable> blank = [] {
        auto t = std::make_unique<PetTable>();
        InitPets(*t);
        return t;
    }();
    const auto p = static_cast<std::size_t>(pet);
    ParamBlock mine = table.PetParam[p];
    ParamBlock fresh = blank->PetParam[p];
    for (const int bookkeeping :
         {Field::RecLen, Field::RecLen + 1, Field::PetNo, Field::PetNo + 1}) {
        mine[static_cast<std::size_t>(bookkeeping)] = 0;
        fresh[static_cast<std::size_t>(bookkeeping)] = 0;
    }
    return mine == fresh && table.PetImage[p] == blank->PetImage[p];
}

RenumberReport movePet(PetTable& table, int from, int to) {
    const int count = table.PetCount;
    assert(from >= 1 && from <= count && to >= 1 && to <= count);
    RenumberReport report;
    // Moving 2 to 4 turns rows B C D into C D B, a rotation left by one; moving 4 to 2 turns them
    // into D B C. Rows outside the span stay put.
    const auto rows = [&](auto& blocks) {
        const auto first = blocks.begin() + std::min(from, to);
        const auto last = blocks.begin() + std::max(from, to) + 1;
        if (from < to) {
            std::rotate(first, first + 1, last);
        } else {
            std::rotate(first, last - 1, last);
        }
    };
    rows(table.PetParam);
    rows(table.PetImage);

    const auto renumber = [&](int pet, int offset) -> int {
        const int v = table.paramWord(pet, offset);
        if (v >= 1 && v <= count) {
            table.setParamWord(pet, offset, static_cast<std::uint16_t>(movedNumber(v, from, to)));
        }
        // The old value is returned so that the caller can spot a reference above the count, which
        // was not changed.
        return v;
    };
    const std::span<const PetReference> refs = petReferenceFields();
    // The rows have already moved, so `pet` is the new number, which is what the report gives.
    for (int pet = 1; pet <= count; ++pet) {
        // PetNo follows like a reference to the pet itself, so that a move
        // and its reverse give back every byte, a PetNo never set included.
        renumber(pet, Field::PetNo);
        for (const PetReference& ref : refs) {
            assert(ref.width == 2);
            if (const int v = renumber(pet, ref.offset); v > count) {
                report.leftAsIs.push_back(
                    {pet, ref.offset, fieldSiteAt(ref.offset)->field->name, v});
            }
        }
    }
    if (table.CurPet >= 1 && table.CurPet <= count) {
        table.CurPet = static_cast<std::int16_t>(movedNumber(table.CurPet, from, to));
    }
    // This puts one pet's entries in block order, whatever order petReferenceFields lists them in.
    std::ranges::sort(report.leftAsIs, {}, [](const LeftReference& r) {
        return std::array{r.pet, r.offset};
    });
    return report;
}

} // namespace mokorin
