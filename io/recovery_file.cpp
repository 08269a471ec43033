/*
 * Writes a whole pet table, with its path and time of change, as one run of bytes closed by a
 * SHA-256 hash, and reads it back. The order is header, path, all parameter rows, all image rows,
 * hash. decodeRecovery tests the size, magic and version, then the exact length, the hash, the
 * numbers and the path. It builds the table only when all of these have passed, so a refusal
 * leaves nothing half-filled.
 */
#include "io/recovery_file.h"

#include <QCryptographicHash>
#include <QStringDecoder>

#include <cstring>

namespace mokorin {

namespace {

constexpr int HashBytes = 32; // SHA-256
// Magic, version, time, count, current pet and path length: 28 bytes. The fields therefore start
// at 0, 8, 12, 20, 22 and 24, the offsets decodeRecovery reads from.
constexpr qint64 HeaderBytes = 8 + 4 + 8 + 2 + 2 + 4;
constexpr qint64 RowBytes = qint64{MaxPet + 1} * (ParamBytes + ImageBytes);

void putLE(QByteArray& out, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// Goes from the highest byte down: 34 12 gives 0x12, then 0x1234. The caller must know that `n`
// bytes are there.
std::uint64_t getLE(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    }
    return v;
}

Error damaged(Flaw flaw, std::int64_t offset = -1) {
    return Error{.kind = ErrorKind::DamagedRecovery, .flaw = flaw, .offset = offset};
}

} // namespace

qint64 recoveryMaxBytes() {
    return HeaderBytes + RecoveryMaxPathBytes + RowBytes + HashBytes;
}

QByteArray encodeRecovery(const PetTable& table, const QString& dataPath, std::int64_t changedAt) {
    const QByteArray path = dataPath.toUtf8();
    QByteArray out;
    out.reserve(static_cast<qsizetype>(HeaderBytes + path.size() + RowBytes + HashBytes));
    out.append(RecoveryMagic, sizeof RecoveryMagic);
    putLE(out, RecoveryVersion, 4);
    putLE(out, static_cast<std::uint64_t>(changedAt), 8);
    putLE(out, static_cast<std::uint16_t>(table.PetCount), 2);
    putLE(out, static_cast<std::uint16_t>(table.CurPet), 2);
    putLE(out, static_cast<std::uint32_t>(path.size()), 4);
    out.append(path);
    for (const ParamBlock& row : table.PetParam) {
        out.append(reinterpret_cast<const char*>(row.data()), ParamBytes);
    }
    for (const ImageBlock& row : table.PetImage) {
        out.append(reinterpret_cast<const char*>(row.data()), ImageBytes);
    }
    // The hash is taken before it is appended, so it covers everything from the magic to the last
    // image row.
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha256));
    return out;
}

Result<Recovery> decodeRecovery(QByteArrayView bytes) {
    const char* p = bytes.data();
    // The smallest possible file has an empty path. Testing for that size first keeps the reads at
    // fixed offsets inside the bytes.
    if (bytes.size() < HeaderBytes + RowBytes + HashBytes ||
        std::memcmp(p, RecoveryMagic, sizeof RecoveryMagic) != 0 ||
        getLE(p + 8, 4) != RecoveryVersion) {
        return damaged(Flaw::NotRecovery, 0);
    }
    const auto pathBytes = static_cast<qint64>(getLE(p + 24, 4));
    // The length must match exactly, since the place of the rows and of the hash follows from the
    // path's length.
    if (pathBytes > RecoveryMaxPathBytes ||
        bytes.size() != HeaderBytes + pathBytes + RowBytes + HashBytes) {
        return damaged(Flaw::NotRecovery, 24);
    }
    const qint64 body = bytes.size() - HashBytes;
    if (QCryptographicHash::hash(bytes.first(body), QCryptographicHash::Sha256) !=
        bytes.sliced(body)) {
        return damaged(Flaw::BadChecksum, body);
    }
    // Unsigned, as written: 65535 is too many pets, not -1.
    const auto count = static_cast<int>(getLE(p + 20, 2));
    const auto current = static_cast<int>(getLE(p + 22, 2));
    if (count < 1 || count > MaxPet) {
        return Error{.kind = ErrorKind::DamagedRecovery,
                     .flaw = count < 1 ? Flaw::NoPets : Flaw::TooManyPets,
                     .offset = 20,
                     .value = count,
                     .limit = MaxPet};
    }
    // Measured against the file's own count, not MaxPet: with 5 pets, a current pet of 6 is
    // refused.
    if (current < 1 || current > count) {
        return damaged(Flaw::NotRecovery, 22);
    }

    // Exactly as written, or not at all: a path with its bad bytes replaced
    // names another file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // The type must be spelled out: the decoder returns a lazy object that decodes when it is
    // turned into a QString, and hasError means nothing before that. The flag set above keeps a
    // leading byte order mark as part of the path.
    QString dataPath = utf8(QByteArrayView(p + HeaderBytes, static_cast<qsizetype>(pathBytes)));
    if (utf8.hasError()) {
        return damaged(Flaw::NotRecovery, HeaderBytes);
    }

    Recovery r;
    r.changedAt = static_cast<std::int64_t>(getLE(p + 12, 8));
    r.dataPath = std::move(dataPath);
    r.table = std::make_unique<PetTable>();
    r.table->PetCount = static_cast<std::int16_t>(count);
    r.table->CurPet = static_cast<std::int16_t>(current);
    const char* rows = p + HeaderBytes + pathBytes;
    for (ParamBlock& row : r.table->PetParam) {
        std::memcpy(row.data(), rows, ParamBytes);
        rows += ParamBytes;
    }
    for (ImageBlock& row : r.table->PetImage) {
        std::memcpy(row.data(), rows, ImageBytes);
        rows += ImageBytes;
    }
    return r;
}

} // namespace mokorin
