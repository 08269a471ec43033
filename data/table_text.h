#pragma once
// Tables as text: comma- or tab-separated rows, quoted as spreadsheets quote
// them, for mkctool's tables and the clipboard.

#include "data/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace mokorin {

enum class TableSeparator { Comma, Tab };

struct TableText {
    std::vector<std::vector<std::string>> rows;
    TableSeparator separator = TableSeparator::Comma;
    std::vector<int> lines; // 1-based line where each row starts
};

// Reads quoted cells ("" for a quote inside; separators and line breaks
// inside quotes are the cell's), "\n", "\r\n" or "\r" line ends and an
// optional UTF-8 byte order mark. A tab outside quotes in the first row
// makes the table tab-separated, else it is comma-separated. Blank lines
// are no rows. A quote out of place or never closed is an error (BadTable,
// MalformedLine) naming its line.
Result<TableText> parseTableText(std::string_view text);

// Each row ending in "\n". Only cells that need it are quoted: those holding
// a quote, a line break or either separator (so the separator is told apart
// as written), one starting with a byte order mark, and the one empty cell
// of a row (which would read as a blank line).
std::string writeTableText(const std::vector<std::vector<std::string>>& rows, TableSeparator sep);

} // namespace mokorin
