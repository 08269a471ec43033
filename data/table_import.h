#pragma once
// A pet table to and from text of one row per pet: the "pet" column, then
// the columns of data/table_columns.h.

#include "data/pet_table.h"
#include "data/result.h"
#include "data/table_text.h"

#include <string>

namespace mokorin {

// A header row, then pets 1..PetCount with every column, numbers as stored.
std::string tableToText(const PetTable& table, TableSeparator sep);

// Writes the values of `text` into the pets its "pet" column names. The
// first row names the columns: "pet" and any others, in any order. A value
// must be a whole number in its list's range (columnRange), or the value the
// pet holds already. All or nothing: on any error (BadTable, naming the line
// and the column) the table is unchanged.
Result<void> applyTableText(const TableText& text, PetTable& table);

} // namespace mokorin
