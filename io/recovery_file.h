#pragma once
// The recovery file: the table of a document with unsaved changes, written
// while the editor runs so that a crash loses at most the last seconds of
// work. Every row 0..MaxPet is kept raw (rows above the count included, as
// the table holds them), with the overwrite target's path and the time of the
// last change. The layout is in docs/recovery-file.md.

#include "data/pet_table.h"
#include "data/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace mokorin {

inline constexpr char RecoveryMagic[8] = {'M', 'K', 'C', 'R', 'E', 'C', 'O', 'V'};
inline constexpr std::uint32_t RecoveryVersion = 1;
// A path longer than this is not one the system could open.
inline constexpr int RecoveryMaxPathBytes = 4096;
// What a reader will look at: the largest file a path of the longest kind gives.
qint64 recoveryMaxBytes();

struct Recovery {
    std::unique_ptr<PetTable> table;
    QString dataPath;           // the overwrite target; empty when there is none
    std::int64_t changedAt = 0; // the last change, milliseconds since 1970 (UTC)
};

QByteArray encodeRecovery(const PetTable& table, const QString& dataPath, std::int64_t changedAt);

// All or nothing: a file that is not a recovery file of this version, is cut
// short or fails its checksum is refused (DamagedRecovery, with NotRecovery
// or BadChecksum), and so is one whose count (NoPets, TooManyPets) or
// current pet is out of range.
Result<Recovery> decodeRecovery(QByteArrayView bytes);

} // namespace mokorin
