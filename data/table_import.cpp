#include "data/table_import.h"

#include "data/table_columns.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

namespace mokorin {

namespace {

Error tableError(Flaw flaw, int line, std::string_view column, std::int64_t value = 0,
                 std::int64_t limit = 0) {
    return Error{.kind = ErrorKind::BadTable,
                 .flaw = flaw,
                 .offset = line,
                 .value = value,
                 .limit = limit,
                 .detail = std::string(column)};
}

// Decimal digits, with a minus sign or without; nothing else, not even
// spaces. Past the range of int the value is clamped, still out of every
// field's range.
std::optional<int> wholeNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{INT_MAX});
    }
    return static_cast<int>(negative ? -value : value);
}

// The cell's number from `low` to `high`, or why it is none.
Result<int> cellNumber(std::string_view cell, int line, std::string_view column, int low,
                       int high) {
    if (cell.empty()) {
        return tableError(Flaw::EmptyCell, line, column, low, high);
    }
    const std::optional<int> n = wholeNumber(cell);
    if (!n) {
        return tableError(Flaw::NotWholeNumber, line, column, low, high);
    }
    return *n;
}

struct Write {
    int pet;
    const TableColumn* column;
    int value;
};

struct Header {
    std::size_t petCell = 0;
    std::vector<const TableColumn*> columns; // nullptr at the pet cell
};

Result<Header> readHeader(const std::vector<std::string>& names, int line) {
    Header header;
    std::optional<std::size_t> petCell;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), name) !=
            names.begin() + static_cast<std::ptrdiff_t>(i)) {
            return tableError(Flaw::RepeatedColumn, line, name);
        }
        const TableColumn* column = findTableColumn(name);
        if (name == PetColumnName) {
            petCell = i;
        } else if (!column) {
            return tableError(Flaw::UnknownColumn, line, name);
        }
        header.columns.push_back(column);
    }
    if (!petCell) {
        return tableError(Flaw::NoPetColumn, line, PetColumnName);
    }
    header.petCell = *petCell;
    return header;
}

} // namespace

std::string tableToText(const PetTable& table, TableSeparator sep) {
    const std::span<const TableColumn> columns = tableColumns();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(std::max<int>(table.PetCount, 0)) + 1);
    std::vector<std::string>& header = rows.emplace_back();
    header.emplace_back(PetColumnName);
    for (const TableColumn& c : columns) {
        header.push_back(c.name);
    }
    for (int pet = 1; pet <= table.PetCount; ++pet) {
        std::vector<std::string>& row = rows.emplace_back();
        row.reserve(columns.size() + 1);
        row.push_back(std::to_string(pet));
        for (const TableColumn& c : columns) {
            row.push_back(std::to_string(fieldValue(table, pet, c)));
        }
    }
    return writeTableText(rows, sep);
}

Result<void> applyTableText(const TableText& text, PetTable& table) {
    if (text.rows.empty()) {
        return tableError(Flaw::NoPetColumn, 1, PetColumnName);
    }
    const Result<Header> header = readHeader(text.rows[0], text.lines[0]);
    if (!header) {
        return header.error();
    }
    const int count = table.PetCount;
    std::vector<int> lineOfPet(static_cast<std::size_t>(MaxPet) + 1, 0);
    std::vector<Write> writes;
    for (std::size_t r = 1; r < text.rows.size(); ++r) {
        const std::vector<std::string>& cells = text.rows[r];
        const int line = text.lines[r];
        if (cells.size() != header->columns.size()) {
            return tableError(Flaw::CellCountDiffers, line, {},
                              static_cast<std::int64_t>(cells.size()),
                              static_cast<std::int64_t>(header->columns.size()));
        }
        const Result<int> pet = cellNumber(cells[header->petCell], line, PetColumnName, 1, count);
        if (!pet) {
            return pet.error();
        }
        if (*pet < 1 || *pet > count) {
            return tableError(Flaw::PetOutsideCount, line, PetColumnName, *pet, count);
        }
        int& seen = lineOfPet[static_cast<std::size_t>(*pet)];
        if (seen != 0) {
            Error e = tableError(Flaw::RepeatedPet, line, PetColumnName, seen);
            e.pet = *pet;
            return e;
        }
        seen = line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TableColumn* column = header->columns[i];
            if (!column) {
                continue;
            }
            const ValueRange range = columnRange(*column, count);
            const Result<int> value =
                cellNumber(cells[i], line, column->name, range.low, range.high);
            if (!value) {
                return value.error();
            }
            // A file may hold values no list shows; keeping them is no edit.
            if (*value == fieldValue(table, *pet, *column)) {
                continue;
            }
            if (!valueInRange(*column, *value, count)) {
                if (column->range == FieldRange::PetChoice) {
                    return tableError(Flaw::PetOutsideCount, line, column->name, *value, count);
                }
                return tableError(Flaw::OutOfRange, line, column->name, *value, range.high);
            }
            writes.push_back({*pet, column, *value});
        }
    }
    for (const Write& w : writes) {
        setFieldValue(table, w.pet, *w.column, w.value);
    }
    return {};
}

} // namespace mokorin
