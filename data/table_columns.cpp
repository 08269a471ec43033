#include "data/table_columns.h"

#include <algorithm>
#include <vector>

namespace mokorin {

namespace {

TableColumn columnOf(const FieldInfo& f, std::string name, int offset) {
    return {std::move(name), offset, f.width, f.range, f.maxValue};
}

std::vector<TableColumn> makeColumns() {
    std::vector<TableColumn> columns;
    for (const FieldInfo& f : paramFields()) {
        // Written by every save from the packed image: never the user's to set.
        if (f.offset != Field::RecLen) {
            columns.push_back(columnOf(f, std::string(f.name), f.offset));
        }
    }
    for (int c = 0; c < ConditionCount; ++c) {
        for (const FieldInfo& f : condFields()) {
            columns.push_back(
                columnOf(f, "ShinkaCond." + std::to_string(c + 1) + '.' + std::string(f.name),
                         condField(c, f.offset)));
        }
    }
    for (const FieldInfo& f : lifeStoneFields()) {
        for (int s = 0; s < LifeStoneSlots; ++s) {
            columns.push_back(columnOf(f, std::string(f.name) + '.' + std::to_string(s + 1),
                                       f.offset + Field::LSStride * s));
        }
    }
    return columns;
}

} // namespace

std::span<const TableColumn> tableColumns() {
    static const std::vector<TableColumn> columns = makeColumns();
    return columns;
}

const TableColumn* findTableColumn(std::string_view name) {
    const std::span<const TableColumn> columns = tableColumns();
    const auto it = std::ranges::find(columns, name, &TableColumn::name);
    return it == columns.end() ? nullptr : &*it;
}

ValueRange columnRange(const TableColumn& column, int petCount) {
    return listRange(column.range, column.maxValue, column.width, petCount);
}

bool valueInRange(const TableColumn& column, int value, int petCount) {
    const ValueRange r = columnRange(column, petCount);
    return value >= r.low && value <= r.high;
}

int columnValue(const PetTable& table, int pet, const TableColumn& column) {
    return column.width == 2 ? table.paramWord(pet, column.offset)
                             : table.paramByte(pet, column.offset);
}

void setColumnValue(PetTable& table, int pet, const TableColumn& column, int value) {
    if (column.width == 2) {
        table.setParamWord(pet, column.offset, static_cast<std::uint16_t>(value));
    } else {
        table.setParamByte(pet, column.offset, static_cast<std::uint8_t>(value));
    }
}

} // namespace mokorin
