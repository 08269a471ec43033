#pragma once
// The columns of a pet table as text: every named field of the parameter
// block but the record length, in the order of mkctool's dump, named as the
// dump names them with list entries counted from 1 ("ShinkaCond.2.Chinou",
// "LSUse.1"). Taken from data/field_map.h.

#include "data/field_map.h"
#include "data/pet_table.h"

#include <span>
#include <string>
#include <string_view>

namespace mokorin {

// The column of pet numbers, first in every table written.
inline constexpr std::string_view PetColumnName = "pet";

struct TableColumn {
    std::string name;
    int offset; // in the parameter block
    int width;  // 1 or 2 bytes
    FieldRange range;
    int maxValue; // for UpTo
};

std::span<const TableColumn> tableColumns();
// nullptr when no column has that name ("pet" included).
const TableColumn* findTableColumn(std::string_view name);

// The values the editor's list offers for the column; a field without a
// list takes whatever its bytes hold.
ValueRange columnRange(const TableColumn& column, int petCount);
bool valueInRange(const TableColumn& column, int value, int petCount);

int columnValue(const PetTable& table, int pet, const TableColumn& column);
void setColumnValue(PetTable& table, int pet, const TableColumn& column, int value);

} // namespace mokorin
