/*
 * Turns a pet table into rows of text and carries such rows back into a table. Reading starts at
 * the header row, which ties each cell position to a field, then takes row after row through
 * checkCells, which yields writes without touching the table. applyTableText stores them only once
 * the last row has passed, so a refused text leaves the table as it was.
 */
#include "data/table_import.h"

#include "data/table_columns.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

namespace mokorin {

Error tableError(Flaw flaw, int line, std::string_view column, std::int64_t value,
                 std::int64_t limit) {
    return Error{.kind = ErrorKind::BadTable,
                 .flaw = flaw,
                 .offset = line,
                 .value = value,
                 .limit = limit,
                 .detail = std::string(column)};
}

namespace {

// Row 0 of the table is refused too: with a count of 12, both 0 and 13 fail.
Result<void> petInCount(int pet, int line, int count) {
    if (pet < 1 || pet > count) {
        return tableError(Flaw::PetOutsideCount, line, PetColumnName, pet, count);
    }
    return {};
}

// One entry per header cell, the pet cell included, so a cell's index in a row is also its
// column's index.
struct Header {
    std::size_t petCell = 0;
    std::vector<const TableColumn*> columns; // nullptr at the pet cell
};

Result<Header> readHeader(const std::vector<std::string>& names, int line) {
    Header header;
    std::optional<std::size_t> petCell;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Searches only the names before this one, so a second "pet" is caught here as well.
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

// Past the range of int the value is clamped, still out of every
// field's range.
std::optional<int> wholeNumber(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    // A lone minus is empty by now and fails, as do a plus sign, spaces and decimals; 007 passes
    // as 7.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // Clamping at each digit keeps the product inside 64 bits however long the text: 99999999999
    // gives 2147483647.
    for (const char c : text) {
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{INT_MAX});
    }
    return static_cast<int>(negative ? -value : value);
}

// Yields one write per cell, in order, or the first error. A value equal to the stored one passes
// whatever the range: a field offering 0 to 23 that holds 99 takes 99 again but refuses 98.
Result<std::vector<FieldWrite>> checkCells(std::span<const TableCell> cells, const PetTable& table,
                                           const CellReader& read) {
    const int count = table.PetCount;
    std::vector<FieldWrite> writes;
    writes.reserve(cells.size());
    for (const TableCell& c : cells) {
        if (!c.field) {
            return tableError(Flaw::NotAField, c.line, {});
        }
        if (const Result<void> pet = petInCount(c.pet, c.line, count); !pet) {
            return pet.error();
        }
        const std::string& name = c.field->name;
        const ValueRange range = fieldRange(*c.field, count);
        const std::optional<int> value = c.text.empty() ? std::nullopt : read(*c.field, c.text);
        // Shared by the refusals below: value and limit start as the lowest and highest allowed,
        // and a number out of range then replaces value.
        Error refused = tableError(Flaw::None, c.line, name, range.low, range.high);
        refused.pet = c.pet;
        refused.cell = std::string(c.text);
        if (!value) {
            refused.flaw = c.text.empty() ? Flaw::EmptyCell : Flaw::NotWholeNumber;
            return refused;
        }
        // A file may hold values no list shows; keeping them is no edit.
        if (*value != fieldValue(table, c.pet, *c.field) &&
            !inFieldRange(*c.field, *value, count)) {
            refused.value = *value;
            refused.flaw =
                c.field->range == FieldRange::PetChoice ? Flaw::PetOutsideCount : Flaw::OutOfRange;
            return refused;
        }
        writes.push_back({c.pet, c.field, *value});
    }
    return writes;
}

// Values are written as stored, in range or not; checkCells accepts them again while the table
// still holds them.
std::string tableToText(const PetTable& table, TableSeparator sep) {
    const std::span<const TableColumn> columns = tableColumns();
    std::vector<std::vector<std::string>> rows;
    // PetCount is signed; a negative one cast directly would ask for a huge size.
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

// Rows may come in any order, and pets or columns left out keep their values. A pet past the count
// is refused, not added.
Result<void> applyTableText(const TableText& text, PetTable& table) {
    if (text.rows.empty()) {
        return tableError(Flaw::NoPetColumn, 1, PetColumnName);
    }
    const Result<Header> header = readHeader(text.rows[0], text.lines[0]);
    if (!header) {
        return header.error();
    }
    const int count = table.PetCount;
    // Indexed by pet number, hence the extra entry; 0 means not seen, as lines count from 1.
    std::vector<int> lineOfPet(static_cast<std::size_t>(MaxPet) + 1, 0);
    std::vector<FieldWrite> writes;
    std::vector<TableCell> row;
    for (std::size_t r = 1; r < text.rows.size(); ++r) {
        const std::vector<std::string>& cells = text.rows[r];
        const int line = text.lines[r];
        if (cells.size() != header->columns.size()) {
            return tableError(Flaw::CellCountDiffers, line, {},
                              static_cast<std::int64_t>(cells.size()),
                              static_cast<std::int64_t>(header->columns.size()));
        }
        const std::string& petCell = cells[header->petCell];
        const std::optional<int> pet = wholeNumber(petCell);
        if (!pet) {
            return tableError(petCell.empty() ? Flaw::EmptyCell : Flaw::NotWholeNumber, line,
                              PetColumnName, 1, count);
        }
        // Must precede the lineOfPet lookup, which would otherwise be indexed by an unchecked
        // number.
        if (const Result<void> in = petInCount(*pet, line, count); !in) {
            return in.error();
        }
        int& seen = lineOfPet[static_cast<std::size_t>(*pet)];
        if (seen != 0) {
            Error e = tableError(Flaw::RepeatedPet, line, PetColumnName, seen);
            e.pet = *pet;
            return e;
        }
        seen = line;
        row.clear();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (header->columns[i]) {
                row.push_back({*pet, header->columns[i], cells[i], line});
            }
        }
        const Result<std::vector<FieldWrite>> checked = checkCells(
            row, table, [](const PetField&, std::string_view cell) { return wholeNumber(cell); });
        if (!checked) {
            return checked.error();
        }
        writes.insert(writes.end(), checked->begin(), checked->end());
    }
    // No pet or column can repeat by now, so no two writes share a cell and their order does not
    // matter.
    for (const FieldWrite& w : writes) {
        setFieldValue(table, w.pet, *w.field, w.value);
    }
    return {};
}

} // namespace mokorin
