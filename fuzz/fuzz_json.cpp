// Reads arbitrary bytes as the JSON of `mkctool build` onto the start-up
// table. Whatever is applied, pets past the count keep their start-up bytes;
// an accepted table, written as JSON and applied again to the start-up
// table, gives the same bytes.

#include "data/pet_table.h"
#include "fuzz/fuzz_checks.h"
#include "io/json_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace mokorin;
using mokorin::fuzz::check;
using mokorin::fuzz::sameTable;

namespace {

const PetTable startTable = *makeStartupTable();
PetTable table, again;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return 0;

    table = startTable;
    const Result<void> applied = applyJson(doc.object(), table);
    const int count = table.PetCount;
    // Half-applied on a refusal, but never outside the pets it may name.
    check(count >= startTable.PetCount && count <= MaxPet);
    check(table.PetParam[0] == startTable.PetParam[0] &&
          table.PetImage[0] == startTable.PetImage[0]);
    check(std::memcmp(&table.PetParam[count + 1], &startTable.PetParam[count + 1],
                      sizeof table.PetParam[0] * static_cast<std::size_t>(MaxPet - count)) == 0);
    check(std::memcmp(&table.PetImage[count + 1], &startTable.PetImage[count + 1],
                      sizeof table.PetImage[0] * static_cast<std::size_t>(MaxPet - count)) == 0);
    if (!applied) {
        check(applied.error().kind == ErrorKind::BadJson);
        return 0;
    }
    check(count >= 1);

    again = startTable;
    check(applyJson(tableToJson(table, {}), again).ok());
    check(sameTable(again, table));
    return 0;
}
