#pragma once
// What the editor keeps: the pet table and the two remembered paths. The
// document (document/pet_document.h) owns the one instance and is its only writer.

#include "data/pet_table.h"

#include <string>

namespace mokorin {

struct Module1 {
    PetTable pets;
    std::string SelPath;  // path returned by the latest file dialog ("" = none)
    std::string DataPath; // character file last read; target of overwrite save
};

} // namespace mokorin
