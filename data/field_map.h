#pragma once
// Names and editable ranges of the parameter block's fields, for tools that
// list, dump or check them by name.

#include "data/pet_table.h"

#include <array>
#include <span>
#include <string_view>

namespace mokorin {

enum class FieldRange {
    Any,       // no list: any value is what the editor keeps
    UpTo,      // a list of 0..maxValue
    PetOrNone, // 0..PetCount, 0 = none (evolution target)
    PetChoice, // 1..PetCount, 0 = no choice yet (life stones)
};

struct FieldInfo {
    std::string_view name;
    int offset; // in the parameter block, or in a ShinkaCond entry
    int width;  // 1 or 2 bytes
    FieldRange range;
    int maxValue;
};

// Top-level fields in block order (the condition entries and life-stone
// slots are listed separately).
std::span<const FieldInfo> paramFields();
// Fields of one ShinkaCond entry, offsets relative to the entry.
std::span<const FieldInfo> condFields();
// The two fields of a life-stone slot, offsets of slot 0.
std::span<const FieldInfo> lifeStoneFields();

inline constexpr int NouryokuCount = 11;
// The special ability texts in code order, exactly as the editor lists them.
extern const std::array<std::string_view, NouryokuCount> NouryokuText;

} // namespace mokorin
