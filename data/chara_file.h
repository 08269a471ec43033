#pragma once
// The character file in bytes: "MKC", the pet count (16-bit little-endian),
// then one record per pet: its 100-byte parameter block, whose first two
// bytes give the record length, followed by its packed image stream.

#include "data/pet_table.h"
#include "data/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mokorin {

inline constexpr std::uint8_t CharaMagic[3] = {'M', 'K', 'C'};
inline constexpr std::size_t CharaHeaderBytes = 5;

// The file bytes of pets 1..PetCount, each record starting with its own
// length, and those lengths (recordLengths[p - 1] for pet p). The table is
// only read.
struct EncodedFile {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> recordLengths;
};
EncodedFile encodeRecords(const PetTable& table);

// The same bytes, with each pet's record length also stored into its RecLen
// field, as the program always has.
std::vector<std::uint8_t> EncodeCharaFile(PetTable& table);

// Reads a whole file into `table`. Records are read in sequence; image
// positions a stream does not reach keep their contents; rows above the
// file's count are untouched; the magic is not checked. A damaged file
// (too short, a count of 0 or above MaxPet, a stream that would overrun the
// image block) is refused whole: `table` is left exactly as it was and the
// error (Damaged) says how.
Result<void> DecodeCharaFile(std::span<const std::uint8_t> bytes, PetTable& table);

} // namespace mokorin
