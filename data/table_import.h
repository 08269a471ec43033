#pragma once
// A pet table to and from text of one row per pet: the "pet" column, then
// the columns of data/table_columns.h.

#include "data/field_map.h"
#include "data/pet_table.h"
#include "data/result.h"
#include "data/table_text.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mokorin {

// A header row, then pets 1..PetCount with every column, numbers as stored.
std::string tableToText(const PetTable& table, TableSeparator sep);

// A refusal of a table as text: `flaw` at line `line`, in `column` when one
// is concerned.
Error tableError(Flaw flaw, int line, std::string_view column, std::int64_t value = 0,
                 std::int64_t limit = 0);

// Writes the values of `text` into the pets its "pet" column names. The
// first row names the columns: "pet" and any others, in any order. A value
// must be a whole number in its list's range (columnRange), or the value the
// pet holds already. All or nothing: on any error (BadTable, naming the line
// and the column) the table is unchanged.
Result<void> applyTableText(const TableText& text, PetTable& table);

// One cell of a table of pets: the pet and the field it is for, as written.
struct TableCell {
    int pet;
    const PetField* field; // nullptr: a column of no field
    std::string_view text;
    int line;
};
// A cell's value, or none when its text is no value of the field.
using CellReader = std::function<std::optional<int>(const PetField&, std::string_view)>;
// A whole number in decimal digits, with a minus sign or without; nothing
// else: how mkctool reads a cell.
std::optional<int> wholeNumber(std::string_view text);

// Checks each cell in order (a field, a pet within the count, a value in its
// list's range or the one the pet holds) and gives their writes; the first
// cell refused gives a BadTable error naming its line, field and pet.
Result<std::vector<FieldWrite>> checkCells(std::span<const TableCell> cells, const PetTable& table,
                                           const CellReader& read);

} // namespace mokorin
