#pragma once
// The process-wide document: the pet table and the two remembered paths.
// Every window reads and writes it directly; there is one per process.

#include "data/pet_table.h"

#include <string>

namespace mokorin {

struct Module1 {
    PetTable pets;
    std::string SelPath;  // path returned by the latest file dialog ("" = none)
    std::string DataPath; // character file last read; target of overwrite save
};

Module1& module1();

} // namespace mokorin
