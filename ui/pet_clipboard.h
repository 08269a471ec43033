#pragma once
// Whole pets on the clipboard: our own format (io/pet_clip.h) for this and
// other editors, beside the parameter table's text for other programs; and
// pets read back from either.

#include "data/pet_merge.h"
#include "data/pet_table.h"
#include "data/result.h"

#include <QString>

#include <span>
#include <vector>

class QMimeData;

namespace mokorin::ui {

// Pets `pets` of `table` (each 1..PetCount) in both forms.
QMimeData* petsMimeData(const PetTable& table, std::span<const int> pets);

// The pets as the parameter table copies whole rows: a header of 番号 and
// every column's caption, then a row per pet.
QString petsText(const PetTable& table, std::span<const int> pets);

// The pets of a table as text: a header naming a pet column (番号 or
// mkctool's "pet") and fields by caption or mkctool's name, then a row per
// pet. Each becomes a pet with those values over a new row's values, its
// frames blank, carried from the number its row names. Refused whole as
// mkctool's table-import refuses a table (BadTable: the line and column;
// BadMerge NothingToPaste for no rows).
Result<std::vector<CarriedPet>> petsFromText(const QString& text);

} // namespace mokorin::ui
