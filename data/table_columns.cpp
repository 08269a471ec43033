/*
 * Finds a column by its exact name, handing back a pointer into the dump's list, not a copy.
 */
#include "data/table_columns.h"

#include <algorithm>

namespace mokorin {

const TableColumn* findTableColumn(std::string_view name) {
    const std::span<const TableColumn> columns = tableColumns();
    const auto it = std::ranges::find(columns, name, &TableColumn::name);
    return it == columns.end() ? nullptr : &*it;
}

} // namespace mokorin
