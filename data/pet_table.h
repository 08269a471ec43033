#pragma once
// The pet table: every pet's 100-byte parameter block and 324-byte image
// block, the number of pets in use and the pet being edited. All field
// offsets of the parameter block are named here and nowhere else.

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>

namespace mokorin {

inline constexpr int MaxPet = 500;
inline constexpr int ParamBytes = 100;
inline constexpr int ImageBytes = 324;
inline constexpr int FrameBytes = 36;
inline constexpr int FrameCount = 9;

using ParamBlock = std::array<std::uint8_t, ParamBytes>;
using ImageBlock = std::array<std::uint8_t, ImageBytes>;

// Byte offsets in a parameter block. 16-bit fields are little-endian.
namespace Field {
inline constexpr int RecLen = 0; // 16-bit
inline constexpr int PetNo = 2;  // 16-bit
inline constexpr int Weight = 4;
inline constexpr int GetupHour = 5;
inline constexpr int GetupMin = 6;
inline constexpr int SleepHour = 7;
inline constexpr int SleepMin = 8;
inline constexpr int GetRitsu = 9;
inline constexpr int GetPlace = 10;
inline constexpr int ShinkaYears = 11;
inline constexpr int ShinkaRitsu1 = 12;
inline constexpr int ShinkaRitsu2 = 13;
inline constexpr int ShinkaRitsu3 = 14;
inline constexpr int ShinkaCond = 15; // three entries of CondBytes
inline constexpr int CondBytes = 12;
inline constexpr int Jumyo = 75;
inline constexpr int GetChance = 76;
inline constexpr int Nouryoku = 77;
inline constexpr int LSUse = 81;    // 16-bit, slot s at LSUse + LSStride * s
inline constexpr int LSShinka = 83; // 16-bit, slot s at LSShinka + LSStride * s
inline constexpr int LSStride = 4;
} // namespace Field

// Offsets inside one ShinkaCond entry.
namespace Cond {
inline constexpr int ShinkaPet = 0; // 16-bit
inline constexpr int CondFlags = 2;
inline constexpr int Chinou = 3;
inline constexpr int Kigen = 4;
inline constexpr int WeightMin = 5;
inline constexpr int WeightMax = 6;
inline constexpr int OnakaMin = 7;
inline constexpr int OnakaMax = 8;
inline constexpr int Sick = 9;
inline constexpr int Unchi = 10;
} // namespace Cond

// CondFlags bits: set = the second item of the matching two-item list.
namespace CondFlag {
inline constexpr std::uint8_t Chinou = 0x80;
inline constexpr std::uint8_t Kigen = 0x40;
inline constexpr std::uint8_t Weight = 0x20;
inline constexpr std::uint8_t Onaka = 0x10;
inline constexpr std::uint8_t Sick = 0x08;
inline constexpr std::uint8_t Unchi = 0x04;
} // namespace CondFlag

inline constexpr int ConditionCount = 3;
inline constexpr int LifeStoneSlots = 3;
inline constexpr int PlaceCount = 6;

constexpr int condField(int entry, int offset) {
    return Field::ShinkaCond + Field::CondBytes * entry + offset;
}
constexpr int lsUseField(int slot) {
    return Field::LSUse + Field::LSStride * slot;
}
constexpr int lsShinkaField(int slot) {
    return Field::LSShinka + Field::LSStride * slot;
}
// Check box i shows bit 5 - i of GetPlace; bits 6 and 7 are never edited.
constexpr std::uint8_t placeBit(int checkIndex) {
    return static_cast<std::uint8_t>(0x20 >> checkIndex);
}

struct PetTable {
    std::array<ParamBlock, MaxPet + 1> PetParam{};
    std::array<ImageBlock, MaxPet + 1> PetImage{};
    std::int16_t PetCount = 0;
    std::int16_t CurPet = 0;

    std::uint8_t paramByte(int pet, int i) const {
        assert(validPet(pet) && i >= 0 && i < ParamBytes);
        return PetParam[pet][i];
    }
    void setParamByte(int pet, int i, std::uint8_t v) {
        assert(validPet(pet) && i >= 0 && i < ParamBytes);
        PetParam[pet][i] = v;
    }
    std::uint16_t paramWord(int pet, int i) const {
        assert(validPet(pet) && i >= 0 && i + 1 < ParamBytes);
        return static_cast<std::uint16_t>(PetParam[pet][i] | (PetParam[pet][i + 1] << 8));
    }
    void setParamWord(int pet, int i, std::uint16_t v) {
        assert(validPet(pet) && i >= 0 && i + 1 < ParamBytes);
        PetParam[pet][i] = static_cast<std::uint8_t>(v & 0xFF);
        PetParam[pet][i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::uint8_t imageByte(int pet, int i) const {
        assert(validPet(pet) && i >= 0 && i < ImageBytes);
        return PetImage[pet][i];
    }
    void setImageByte(int pet, int i, std::uint8_t v) {
        assert(validPet(pet) && i >= 0 && i < ImageBytes);
        PetImage[pet][i] = v;
    }

    static constexpr bool validPet(int pet) { return pet >= 0 && pet <= MaxPet; }
};

// What each life-stone slot holds at start-up: stone 1, into pet 1.
inline constexpr int StartupStone = 1;
inline constexpr int StartupStoneTarget = 1;

// Start-up defaults of every row 0..MaxPet: PetNo = 1 and each life-stone
// slot StartupStone into StartupStoneTarget; every other byte untouched
// (zero in a new table).
void InitPets(PetTable& table);

// A table as a new document has it before any file is read: InitPets on a
// zero table, one pet, pet 1 current. On the heap: a table is over 200 KB.
std::unique_ptr<PetTable> makeStartupTable();
// The same made of a zero table in place, such as the document's own.
void resetToStartup(PetTable& table);

} // namespace mokorin
