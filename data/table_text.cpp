/*
 * Reads separated text into rows of cells and writes rows back as text. Parsing drops a leading
 * byte order mark, looks ahead to choose the separator, then lets one Reader walk the text record
 * by record with a shared position and line count. The first misplaced quote ends the parse with
 * an error and no rows. The writer quotes the cells that this reader would otherwise split, drop
 * or refuse.
 */
#include "data/table_text.h"

namespace mokorin {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

char separatorChar(TableSeparator sep) {
    return sep == TableSeparator::Tab ? '\t' : ',';
}

bool lineBreak(char c) {
    return c == '\n' || c == '\r';
}

// A tab outside quotes before the first line break outside quotes.
TableSeparator separatorOf(std::string_view text) {
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted; // "" inside quotes toggles twice
        } else if (!quoted && lineBreak(c)) {
            // Later rows have no say: in "a,b\nc\td" the scan stops at the line break, so the
            // second row is one cell holding a tab.
            break;
        } else if (!quoted && c == '\t') {
            return TableSeparator::Tab;
        }
    }
    return TableSeparator::Comma;
}

// The line number travels in the error's `offset`.
Error malformed(int line) {
    return Error{.kind = ErrorKind::BadTable, .flaw = Flaw::MalformedLine, .offset = line};
}

// Holds a view, so the text must outlive the reader. at_ is the next unread character and line_
// the line it is on.
class Reader {
  public:
    Reader(std::string_view text, char sep) : text_(text), sep_(sep) {}

    bool done() const { return at_ >= text_.size(); }
    int line() const { return line_; }

    // One record; a blank line gives a single empty unquoted cell.
    Result<std::vector<std::string>> record(bool& onlyBlank) {
        std::vector<std::string> cells;
        bool anyQuoted = false;
        for (;;) {
            std::string cell;
            if (peek('"')) {
                anyQuoted = true;
                if (Result<void> read = quotedCell(cell); !read) {
                    return read.error();
                }
            } else if (Result<void> read = plainCell(cell); !read) {
                return read.error();
            }
            cells.push_back(std::move(cell));
            // Tested before text_[at_] is read. A separator at the very end has already started
            // another round, so "a," gives "a" and an empty cell.
            if (done()) {
                break;
            }
            if (text_[at_] == sep_) {
                ++at_;
                continue;
            }
            // Both cell readers stop at the end, a separator or a line break, and only the last is
            // left here.
            skipLineBreak();
            break;
        }
        // A line holding just "" is a row with one empty cell, not a blank line.
        onlyBlank = !anyQuoted && cells.size() == 1 && cells[0].empty();
        return cells;
    }

  private:
    bool peek(char c) const { return !done() && text_[at_] == c; }

    bool atCellEnd() const { return done() || text_[at_] == sep_ || lineBreak(text_[at_]); }

    void skipLineBreak() {
        if (text_[at_++] == '\r' && peek('\n')) {
            ++at_;
        }
        ++line_;
    }

    Result<void> plainCell(std::string& cell) {
        const std::size_t start = at_;
        while (!atCellEnd()) {
            if (text_[at_] == '"') {
                return malformed(line_);
            }
            ++at_;
        }
        // Spaces are kept as part of the cell.
        cell.assign(text_.substr(start, at_ - start));
        return {};
    }

    Result<void> quotedCell(std::string& cell) {
        // Kept for the error: when the closing quote is missing, line_ may be far below by the end
        // of the text.
        const int opened = line_;
        ++at_;
        for (;;) {
            if (done()) {
                return malformed(opened);
            }
            const char c = text_[at_++];
            if (c == '"') {
                // With "a""b" the second quote sees the third, skips it and adds one quote, giving
                // a"b.
                if (!peek('"')) {
                    break;
                }
                ++at_;
            } else if (c == '\n' || (c == '\r' && !peek('\n'))) {
                // A "\r\n" inside quotes counts once, at its "\n".
                ++line_;
            }
            cell += c;
        }
        if (!atCellEnd()) {
            return malformed(line_);
        }
        return {};
    }

    std::string_view text_;
    char sep_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// A mark at the start would be taken for the text's own byte order mark.
bool needsQuotes(const std::string& cell) {
    return cell.find_first_of("\",\t\r\n") != std::string::npos || cell.starts_with(Bom);
}

} // namespace

Result<TableText> parseTableText(std::string_view text) {
    if (text.starts_with(Bom)) {
        // Left in, the mark would join the first cell, and a quote after it would be refused as
        // one inside a plain cell.
        text.remove_prefix(Bom.size());
    }
    TableText table;
    table.separator = separatorOf(text);
    Reader reader(text, separatorChar(table.separator));
    while (!reader.done()) {
        // Taken before reading, since a quoted cell can carry the reader over several lines.
        const int line = reader.line();
        bool blank = false;
        Result<std::vector<std::string>> cells = reader.record(blank);
        if (!cells) {
            return cells.error();
        }
        if (!blank) {
            table.rows.push_back(std::move(*cells));
            // Pushed together with the row, so that lines[i] belongs to rows[i] although blank
            // lines are passed over.
            table.lines.push_back(line);
        }
    }
    return table;
}

std::string writeTableText(const std::vector<std::vector<std::string>>& rows, TableSeparator sep) {
    std::string out;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                out += separatorChar(sep);
            }
            const std::string& cell = row[i];
            if (!needsQuotes(cell) && !(row.size() == 1 && cell.empty())) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char c : cell) {
                out += c;
                if (c == '"') {
                    out += '"';
                }
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

} // namespace mokorin
