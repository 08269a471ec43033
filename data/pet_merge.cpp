/*
 * Carries pets from one table to another in two steps. carryPets copies the bytes out together
 * with each old number, and placePets writes them to consecutive rows and adjusts their
 * references. Because the carried pets are copies, they can go back into the table they came from,
 * even over their own rows.
 */
#include "data/pet_merge.h"

#include "data/field_map.h"

#include <algorithm>
#include <map>

namespace mokorin {

namespace {

int readRef(const ParamBlock& block, const PetReference& r) {
    const auto i = static_cast<std::size_t>(r.offset);
    // The low byte comes first: bytes 0x2C, 0x01 read as 300.
    return r.width == 2 ? block[i] | block[i + 1] << 8 : block[i];
}

void writeRef(ParamBlock& block, const PetReference& r, int value) {
    const auto i = static_cast<std::size_t>(r.offset);
    block[i] = static_cast<std::uint8_t>(value & 0xFF);
    if (r.width == 2) {
        block[i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
}

} // namespace

std::vector<CarriedPet> carryPets(const PetTable& source, std::span<const int> pets) {
    std::vector<CarriedPet> out;
    out.reserve(pets.size());
    // The order and any repeats of `pets` are kept; placePets numbers by position in the result.
    for (const int pet : pets) {
        assert(pet >= 1 && pet <= source.PetCount);
        const auto p = static_cast<std::size_t>(pet);
        out.push_back({pet, source.PetParam[p], source.PetImage[p]});
    }
    return out;
}

Result<void> placePets(PetTable& table, std::span<const CarriedPet> pets, int at, RefChoice refs) {
    if (pets.empty()) {
        return Error{.kind = ErrorKind::BadMerge, .flaw = Flaw::NothingToPaste};
    }
    if (at < 1 || at > table.PetCount + 1) {
        return Error{.kind = ErrorKind::BadMerge,
                     .flaw = Flaw::NoPlace,
                     .value = at,
                     .limit = table.PetCount + 1};
    }
    const auto count = static_cast<int>(pets.size());
    // Three pets placed at 10 end at 12. All checks come before the first write, so an error
    // leaves the table untouched.
    const int last = at + count - 1;
    if (last > MaxPet) {
        return Error{
            .kind = ErrorKind::BadMerge, .flaw = Flaw::TooManyPets, .value = last, .limit = MaxPet};
    }
    // A pet carried twice takes its first new number.
    std::map<int, int> renumbered;
    for (int i = 0; i < count; ++i) {
        renumbered.try_emplace(pets[static_cast<std::size_t>(i)].from, at + i);
    }
    for (int i = 0; i < count; ++i) {
        const CarriedPet& carried = pets[static_cast<std::size_t>(i)];
        const auto to = static_cast<std::size_t>(at + i);
        ParamBlock block = carried.param;
        for (const PetReference& r : petReferenceFields()) {
            const int v = readRef(block, r);
            if (v == 0 || refs == RefChoice::Keep) {
                continue;
            }
            if (refs == RefChoice::Clear) {
                writeRef(block, r, 0);
            } else if (const auto it = renumbered.find(v); it != renumbered.end()) {
                writeRef(block, r, it->second);
            }
        }
        table.PetParam[to] = block;
        table.PetImage[to] = carried.image;
        table.setParamWord(at + i, Field::PetNo, static_cast<std::uint16_t>(at + i));
    }
    // Writing over rows inside the table leaves the count alone.
    table.PetCount = static_cast<std::int16_t>(std::max<int>(table.PetCount, last));
    return {};
}

} // namespace mokorin
