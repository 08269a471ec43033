#pragma once
// The columns of a pet table as text: the fields of data/field_map.h that
// mkctool's dump names (every named field but the record length), in the
// dump's order, with list entries counted from 1 ("ShinkaCond.2.Chinou",
// "LSUse.1").

#include "data/field_map.h"

#include <span>
#include <string_view>

namespace mokorin {

// The column of pet numbers, first in every table written.
inline constexpr std::string_view PetColumnName = "pet";

using TableColumn = PetField;

inline std::span<const TableColumn> tableColumns() {
    return dumpFields();
}
// nullptr when no column has that name ("pet" included).
const TableColumn* findTableColumn(std::string_view name);

// The values the editor's list offers for the column; a field without a
// list takes whatever its bytes hold.
inline ValueRange columnRange(const TableColumn& column, int petCount) {
    return fieldRange(column, petCount);
}
inline bool valueInRange(const TableColumn& column, int value, int petCount) {
    return inFieldRange(column, value, petCount);
}

} // namespace mokorin
