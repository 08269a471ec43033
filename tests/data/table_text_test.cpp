// Tables as text: what spreadsheets write is read cell for cell, what we
// write reads back the same, and a quote out of place names its line.

#include "data/table_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mokorin;

namespace {
using Rows = std::vector<std::vector<std::string>>;
} // namespace

TEST(TableText, ReadsCellsRowsAndLines) {
    using S = TableSeparator;
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
        std::vector<int> lines;
        S separator;
    };
    const Case cases[] = {
        {"plain", "pet,Weight\n1,20\n", {{"pet", "Weight"}, {"1", "20"}}, {1, 2}, S::Comma},
        {"no last line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}, S::Comma},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}, S::Comma},
        {"lone CR", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}, S::Comma},
        {"byte order mark",
         "\xEF\xBB\xBFpet\tWeight\r\n1\t2\r\n",
         {{"pet", "Weight"}, {"1", "2"}},
         {1, 2},
         S::Tab},
        {"empty cells", "a,,\n,,\n", {{"a", "", ""}, {"", "", ""}}, {1, 2}, S::Comma},
        {"quotes", "\"say \"\"hi\"\"\",\"a,b\",\"\"\n", {{"say \"hi\"", "a,b", ""}}, {1}, S::Comma},
        {"line breaks inside quotes",
         "a,\"x\ny\r\nz\"\nb,c\n",
         {{"a", "x\ny\r\nz"}, {"b", "c"}},
         {1, 4},
         S::Comma},
        {"blank lines are no rows", "\na\n\n\r\nb\n\n", {{"a"}, {"b"}}, {2, 5}, S::Comma},
        {"a quoted empty cell is a row", "a\n\"\"\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}, S::Comma},
        {"tab-separated, commas are text",
         "a\tb,c\n1\t\"2\t3\"\n",
         {{"a", "b,c"}, {"1", "2\t3"}},
         {1, 2},
         S::Tab},
        {"a tab in quotes leaves commas",
         "\"a\tb\",c\n1\t2,3\n",
         {{"a\tb", "c"}, {"1\t2", "3"}},
         {1, 2},
         S::Comma},
        {"a tab only in a later row",
         "a,b\n1\t2,3\n",
         {{"a", "b"}, {"1\t2", "3"}},
         {1, 2},
         S::Comma},
        {"empty", "", {}, {}, S::Comma},
        {"only a byte order mark", "\xEF\xBB\xBF", {}, {}, S::Comma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<TableText> t = parseTableText(c.text);
        // The message is built only when the assertion fails, so the error is not read from a
        // result that holds a table.
        ASSERT_TRUE(t.ok()) << "line " << t.error().offset;
        EXPECT_EQ(t->rows, c.rows);
        EXPECT_EQ(t->lines, c.lines);
        EXPECT_EQ(t->separator, c.separator);
    }
}

TEST(TableText, AQuoteOutOfPlaceNamesItsLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"quote inside a plain cell", "a,b\n1,2\"3\n", 2},
        {"quote at a plain cell's end", "a,b\"\n", 1},
        {"text after the closing quote", "a,b\n\"1\"2,3\n", 2},
        {"never closed: the line it opens", "a,b\n1,\"2\n3,4\n", 2},
        {"never closed in a tab-separated table", "a\tb\n\"1\t2\n", 2},
        {"lines inside quotes counted", "a,b\n\"x\r\ny\nz\",w\"\n", 4},
        {"after a blank line", "a\n\n\r\nb\"\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<TableText> t = parseTableText(c.text);
        ASSERT_FALSE(t.ok());
        EXPECT_EQ(t.error().kind, ErrorKind::BadTable);
        EXPECT_EQ(t.error().flaw, Flaw::MalformedLine);
        EXPECT_EQ(t.error().offset, c.line);
    }
}

TEST(TableText, WritesQuotesOnlyWhereNeeded) {
    struct Case {
        Rows rows;
        TableSeparator sep;
        std::string text;
    };
    // A comma is quoted in a tab-separated table and a tab in a comma-separated one. The reader
    // works out the separator from the first row, and a bare tab there would turn a comma table
    // into a tab table. A row of one empty cell is written as two quotes, because an empty line
    // would be read as no row; two empty cells need none, as the separator shows the row.
    const Case cases[] = {
        {{{"pet", "Weight"}, {"1", "20"}}, TableSeparator::Comma, "pet,Weight\n1,20\n"},
        {{{"pet", "Weight"}, {"1", "20"}}, TableSeparator::Tab, "pet\tWeight\n1\t20\n"},
        {{{"say \"hi\"", "a,b", "x\ny"}},
         TableSeparator::Comma,
         "\"say \"\"hi\"\"\",\"a,b\",\"x\ny\"\n"},
        {{{"a,b", "c d"}}, TableSeparator::Tab, "\"a,b\"\tc d\n"},
        {{{"a\tb", "c"}}, TableSeparator::Comma, "\"a\tb\",c\n"},
        {{{""}, {"", ""}}, TableSeparator::Comma, "\"\"\n,\n"},
        {{}, TableSeparator::Comma, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeTableText(c.rows, c.sep), c.text);
    }
}

TEST(TableText, WhatIsWrittenReadsBackTheSame) {
    // Each table holds something the reader treats specially when it stands bare: separators in a
    // row of one cell, quotes, rows of empty cells, lone CRs and line breaks. One begins with the
    // bytes of a byte order mark, which must come back as part of the cell and not be dropped as a
    // mark.
    const Rows awkward[] = {
        {{"pet", "Weight"}, {"1", "20"}},
        {{"one cell, a comma"}, {"x"}},
        {{"one cell\ta tab"}, {"x"}},
        {{"\"quoted\"", "x"}, {""}, {"", ""}, {"\r\n", "\r", "\n\n"}},
        {{"\xEF\xBB\xBF"
          "x",
          "y"}},
        {{"ﾗｲﾌｽﾄｰﾝ", "\"", "\"\""}, {",", "\t", " "}},
    };
    // Both separators are tried on every table, so each awkward cell meets the separator it
    // contains as well as the other one.
    for (const TableSeparator sep : {TableSeparator::Comma, TableSeparator::Tab}) {
        for (const Rows& rows : awkward) {
            const std::string text = writeTableText(rows, sep);
            SCOPED_TRACE(text);
            const Result<TableText> back = parseTableText(text);
            ASSERT_TRUE(back.ok()) << "line " << back.error().offset;
            // Rows are compared cell for cell, so a line break inside a cell has to keep its form:
            // "\r\n" may not come back as "\n".
            EXPECT_EQ(back->rows, rows);
            // A first row of one cell says nothing of the separator; those
            // tables have one column throughout.
            if (rows[0].size() > 1) {
                // With two cells or more the separator stands outside quotes in the first row,
                // where the reader can find it. With a single cell the reader settles on a comma
                // even if a tab was asked for.
                EXPECT_EQ(back->separator, sep);
            }
        }
    }
}
