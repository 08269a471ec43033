/*
 * Packs pets into one byte string and unpacks them again. encodePetClip writes a header and then
 * one record of fixed size per pet. decodePetClip checks the header and holds the total length
 * against the count before it copies a record, so the loop that follows can step through the bytes
 * without testing for the end. Two small helpers put integers in a fixed byte order, whatever the
 * machine's own.
 */
#include "io/pet_clip.h"

#include <cstring>

namespace mokorin {

namespace {

// Lowest byte first: 0x0102 in 2 bytes is appended as 02 01.
void putLE(QByteArray& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

std::uint32_t getLE(QByteArrayView in, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // The inner cast matters where char is signed: a byte of 0xFF would otherwise widen to -1
        // and set all the higher bits.
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    }
    return v;
}

Error clipError(Flaw flaw, std::int64_t value = 0, std::int64_t limit = 0) {
    return Error{.kind = ErrorKind::BadPetClip, .flaw = flaw, .value = value, .limit = limit};
}

} // namespace

// Checks neither the number of pets nor their old numbers. An empty span gives a bare header,
// which decodePetClip refuses with NoPets.
QByteArray encodePetClip(std::span<const CarriedPet> pets) {
    QByteArray out;
    out.reserve(PetClipHeaderBytes + static_cast<qsizetype>(pets.size()) * PetClipPetBytes);
    out.append(PetClipMagic, sizeof PetClipMagic);
    putLE(out, PetClipVersion, 4);
    putLE(out, static_cast<std::uint32_t>(pets.size()), 4);
    for (const CarriedPet& pet : pets) {
        putLE(out, static_cast<std::uint32_t>(pet.from), 2);
        out.append(reinterpret_cast<const char*>(pet.param.data()), ParamBytes);
        out.append(reinterpret_cast<const char*>(pet.image.data()), ImageBytes);
    }
    return out;
}

Result<std::vector<CarriedPet>> decodePetClip(QByteArrayView bytes) {
    // The length is tested first, so that the comparison and the header reads below stay inside
    // the bytes.
    if (bytes.size() < PetClipHeaderBytes ||
        std::memcmp(bytes.data(), PetClipMagic, sizeof PetClipMagic) != 0) {
        return clipError(Flaw::NotPetClip);
    }
    if (const std::uint32_t version = getLE(bytes, 8, 4); version != PetClipVersion) {
        return clipError(Flaw::NotPetClip, version, PetClipVersion);
    }
    const std::uint32_t count = getLE(bytes, 12, 4);
    if (count == 0) {
        return clipError(Flaw::NoPets);
    }
    if (count > MaxPet) {
        return clipError(Flaw::TooManyPets, count, MaxPet);
    }
    const qsizetype expected = PetClipHeaderBytes + static_cast<qsizetype>(count) * PetClipPetBytes;
    if (bytes.size() != expected) {
        return clipError(Flaw::SizeDiffers, bytes.size(), expected);
    }
    std::vector<CarriedPet> pets(count);
    qsizetype at = PetClipHeaderBytes;
    for (CarriedPet& pet : pets) {
        pet.from = static_cast<int>(getLE(bytes, at, 2));
        if (pet.from < 1 || pet.from > MaxPet) {
            return clipError(Flaw::PetOutsideCount, pet.from, MaxPet);
        }
        at += 2;
        std::memcpy(pet.param.data(), bytes.data() + at, ParamBytes);
        at += ParamBytes;
        std::memcpy(pet.image.data(), bytes.data() + at, ImageBytes);
        at += ImageBytes;
    }
    return pets;
}

} // namespace mokorin
