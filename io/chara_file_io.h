#pragma once
// Character files on disk.

#include "data/pet_table.h"
#include "data/result.h"
#include "io/file_io.h"

#include <QString>

namespace mokorin {

// No character file can be larger: 500 records of 100 + 65535 bytes.
inline constexpr qint64 MaxCharaFileBytes = 5 + qint64{MaxPet} * (100 + 65535);

// Reads the character file at `path` into `table`. On failure the table is
// unchanged.
Result<void> LoadCharaFile(const QString& path, PetTable& table,
                           FileKinds kinds = FileKinds::AnyReadable);

// Packs and writes pets 1..PetCount to `path` (storing each RecLen in the
// table). The previous file survives any failure but NotConfirmedOnDisk.
Result<void> WriteCharaFile(const QString& path, PetTable& table);

} // namespace mokorin
