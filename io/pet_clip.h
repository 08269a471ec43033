#pragma once
// Whole pets on the clipboard, between files and between running editors:
// each pet's old number, its parameter block and its image block. Layout,
// all integers little-endian:
//   8 bytes  magic "MKCPETS\0"
//   4 bytes  version (PetClipVersion)
//   4 bytes  count, 1..MaxPet
//   count x (2 bytes old number 1..MaxPet, ParamBytes, ImageBytes)

#include "data/pet_merge.h"
#include "data/result.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <vector>

namespace mokorin {

inline const QString PetClipMime = QStringLiteral("application/x-mokorin-pets");
inline constexpr char PetClipMagic[8] = {'M', 'K', 'C', 'P', 'E', 'T', 'S', '\0'};
inline constexpr std::uint32_t PetClipVersion = 1;
inline constexpr int PetClipHeaderBytes = 16;
inline constexpr int PetClipPetBytes = 2 + ParamBytes + ImageBytes;

QByteArray encodePetClip(std::span<const CarriedPet> pets);

// All or nothing: anything but exactly what encodePetClip writes for 1 to
// MaxPet pets is refused (BadPetClip), without reading past the header when
// the length does not match the count.
Result<std::vector<CarriedPet>> decodePetClip(QByteArrayView bytes);

} // namespace mokorin
