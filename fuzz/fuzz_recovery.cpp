// Decodes arbitrary bytes as a recovery file, as they are and with their last
// 32 bytes replaced by the right checksum (else the fuzzer would never get
// past it). A refused file is refused as a damaged recovery file; an accepted
// one holds a count and current pet in range, and encodes into bytes that
// decode to the same table, path and time and encode to the same bytes again.

#include "fuzz/fuzz_checks.h"
#include "io/recovery_file.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace mokorin;
using mokorin::fuzz::check;
using mokorin::fuzz::sameTable;

namespace {

void decodeOne(QByteArrayView bytes) {
    const Result<Recovery> decoded = decodeRecovery(bytes);
    if (!decoded) {
        check(decoded.error().kind == ErrorKind::DamagedRecovery);
        return;
    }
    const Recovery& r = *decoded;
    check(r.table != nullptr);
    check(r.table->PetCount >= 1 && r.table->PetCount <= MaxPet);
    check(r.table->CurPet >= 1 && r.table->CurPet <= r.table->PetCount);
    check(r.dataPath.toUtf8().size() <= RecoveryMaxPathBytes);

    const QByteArray first = encodeRecovery(*r.table, r.dataPath, r.changedAt);
    check(first.size() <= recoveryMaxBytes());
    const Result<Recovery> again = decodeRecovery(first);
    check(again.ok());
    check(sameTable(*again->table, *r.table));
    check(again->dataPath == r.dataPath && again->changedAt == r.changedAt);
    check(encodeRecovery(*again->table, again->dataPath, again->changedAt) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    decodeOne(bytes);
    constexpr qsizetype HashBytes = 32;
    if (bytes.size() >= HashBytes) {
        QByteArray sealed = bytes.first(bytes.size() - HashBytes).toByteArray();
        sealed.append(QCryptographicHash::hash(sealed, QCryptographicHash::Sha256));
        decodeOne(sealed);
    }
    return 0;
}
