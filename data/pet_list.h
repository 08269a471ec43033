#pragma once
// A list of pets as people type it on a command line: "3,5-9,12".

#include "data/result.h"

#include <string_view>
#include <vector>

namespace mokorin {

// The pets of `text`, in the order written, each 1..`count`. Refused whole
// (BadPetList): NotWholeNumber for a part that is no number or range (its
// text as `cell`), PetOutsideCount for a pet outside 1..count (`value`,
// `limit`), RepeatedPet for a pet given twice or ranges that overlap
// (`value`), NothingToPaste for an empty list.
Result<std::vector<int>> parsePetList(std::string_view text, int count);

} // namespace mokorin
