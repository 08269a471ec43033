// Reads arbitrary bytes as a table of pets, the way `mkctool table` and a
// paste do, and writes it into a table of three pets.
// Text: a parsed table writes back to text that parses to the same cells.
// Import: a refused table leaves every byte as it was; an accepted one only
// changes pets within the count, and the table written out as text imports
// into the table it started from to give the same bytes again.

#include "data/pet_table.h"
#include "data/table_import.h"
#include "data/table_text.h"
#include "fuzz/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using namespace mokorin;
using mokorin::fuzz::check;
using mokorin::fuzz::sameTable;

namespace {

// Three pets, so that pet numbers past the count and repeated pets are
// within a mutation's reach.
PetTable makeStart() {
    PetTable t = *makeStartupTable();
    t.PetCount = 3;
    t.PetParam[2] = t.PetParam[1];
    t.PetParam[3] = t.PetParam[1];
    return t;
}

const PetTable startTable = makeStart();
PetTable table, again;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result<TableText> parsed = parseTableText(text);
    if (!parsed) {
        check(parsed.error().kind == ErrorKind::BadTable && parsed.error().offset >= 1);
        return 0;
    }
    check(parsed->rows.size() == parsed->lines.size());
    for (std::size_t r = 0; r < parsed->rows.size(); ++r) {
        check(!parsed->rows[r].empty());
        check(r == 0 ? parsed->lines[r] >= 1 : parsed->lines[r] > parsed->lines[r - 1]);
    }

    const std::string written = writeTableText(parsed->rows, parsed->separator);
    const Result<TableText> reread = parseTableText(written);
    check(reread.ok());
    check(reread->rows == parsed->rows);
    // A one-cell first row has no separator to tell which it is.
    if (!parsed->rows.empty() && parsed->rows[0].size() > 1)
        check(reread->separator == parsed->separator);

    table = startTable;
    const Result<void> applied = applyTableText(*parsed, table);
    if (!applied) {
        check(applied.error().kind == ErrorKind::BadTable && applied.error().offset >= 1);
        check(sameTable(table, startTable));
        return 0;
    }
    check(table.PetCount == startTable.PetCount && table.CurPet == startTable.CurPet);
    const int count = startTable.PetCount;
    check(std::memcmp(&table.PetParam[count + 1], &startTable.PetParam[count + 1],
                      sizeof table.PetParam[0] * (MaxPet - count)) == 0);
    check(table.PetParam[0] == startTable.PetParam[0]);
    check(std::memcmp(table.PetImage.data(), startTable.PetImage.data(), sizeof table.PetImage) ==
          0);

    for (const TableSeparator sep : {TableSeparator::Comma, TableSeparator::Tab}) {
        const std::string out = tableToText(table, sep);
        const Result<TableText> outParsed = parseTableText(out);
        check(outParsed.ok());
        again = startTable;
        check(applyTableText(*outParsed, again).ok());
        check(sameTable(again, table));
    }
    return 0;
}
