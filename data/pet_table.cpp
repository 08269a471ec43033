#include "data/pet_table.h"

namespace mokorin {

void InitPets(PetTable& table) {
    // Only the low bytes: the table is zero when this runs at start-up.
    for (int p = 0; p <= MaxPet; ++p) {
        table.setParamByte(p, Field::PetNo, 1);
        for (int s = 0; s < LifeStoneSlots; ++s) {
            table.setParamByte(p, lsUseField(s), StartupStone);
            table.setParamByte(p, lsShinkaField(s), StartupStoneTarget);
        }
    }
}

void resetToStartup(PetTable& table) {
    InitPets(table);
    table.PetCount = 1;
    table.CurPet = 1;
}

std::unique_ptr<PetTable> makeStartupTable() {
    auto table = std::make_unique<PetTable>();
    resetToStartup(*table);
    return table;
}

} // namespace mokorin
