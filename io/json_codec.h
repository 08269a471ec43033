#pragma once
// A pet table as JSON: raw blocks in hex for exact round trips, plus every
// named field and the frames as pictures, so that diffs read well.

#include "data/pet_table.h"
#include "data/result.h"

#include <QByteArrayView>
#include <QJsonObject>

namespace mokorin {

// Pets 1..PetCount. `magic` is the file's first bytes, shown in hex.
QJsonObject tableToJson(const PetTable& table, QByteArrayView magic);

// Applies `root` to `table`, which should hold the start-up defaults: per pet
// first "param"/"image", then "fields" and "frames" on top. Absent or null
// keys and array entries leave what is there; unknown keys are ignored. A
// bad value gives BadJson with the value's path (as "pets[0].fields.Weight")
// and leaves the table half-applied.
Result<void> applyJson(const QJsonObject& root, PetTable& table);

} // namespace mokorin
