#pragma once
// Names and editable ranges of the parameter block's fields: the one table
// the editor's lists, the tools and the checks of pet references read.

#include "data/pet_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace mokorin {

enum class FieldRange {
    Any,       // no list: any value is what the editor keeps
    UpTo,      // a list of 0..maxValue
    PetOrNone, // 0..PetCount, 0 = none (evolution target)
    PetChoice, // 1..PetCount, 0 = no choice yet (life stones)
};

inline constexpr int NouryokuCount = 11;
// The special ability texts in code order, exactly as the editor lists them.
inline constexpr std::array<std::string_view, NouryokuCount> NouryokuText = {
    "なにもしない",      "ゲットの確率大",    "ゲットの確率 0",      "ペットを復元する",
    "ﾗｲﾌｽﾄｰﾝを生にする", "ﾗｲﾌｽﾄｰﾝを複製する", "勝手にﾗｲﾌｽﾄｰﾝで進化", "勝手にﾗｲﾌｽﾄｰﾝで退化",
    "ﾊﾞｯﾃﾘｰを管理する",  "時計を狂わす",      "勝手にｻｳﾝﾄﾞを鳴らす",
};

// The islands where a pet can be caught, in the order the editor's check
// boxes show them; check box k stands for the GetPlace bit placeBit(k).
inline constexpr std::array<std::string_view, PlaceCount> PlaceText = {
    "西半島", "西海岸", "もこ湾", "ｼﾞｬﾝｸﾞﾙ", "東半島", "東海岸",
};

struct FieldInfo {
    std::string_view name;
    int offset; // in the parameter block, or in a ShinkaCond entry
    int width;  // 1 or 2 bytes
    FieldRange range;
    int maxValue;
    // A list that shows words instead of numbers: its entries, value 0 first.
    std::span<const std::string_view> itemTexts = {};
};

// The values a field's list offers (Any: every value its bytes hold).
struct ValueRange {
    int low;
    int high;
};
ValueRange listRange(FieldRange range, int maxValue, int width, int petCount);
inline ValueRange listRange(const FieldInfo& field, int petCount) {
    return listRange(field.range, field.maxValue, field.width, petCount);
}

// Top-level fields in block order (the condition entries and life-stone
// slots are listed separately).
std::span<const FieldInfo> paramFields();
// Fields of one ShinkaCond entry, offsets relative to the entry.
std::span<const FieldInfo> condFields();
// The two fields of a life-stone slot, offsets of slot 0.
std::span<const FieldInfo> lifeStoneFields();

// The field at `offset` of the block (paramFieldAt) or of a condition entry
// (condFieldAt); nullptr when no field starts there.
const FieldInfo* paramFieldAt(int offset);
const FieldInfo* condFieldAt(int offset);

// A CondFlags bit, shown as a list of two: clear is the first entry, set
// the second. The bit says how the entry's value (`low`), or its range
// `low`..`high`, is compared.
struct CondFlagInfo {
    std::string_view name;
    std::uint8_t mask;
    std::array<std::string_view, 2> itemTexts;
    std::string_view caption; // the word the conditions dialog shows beside it
    int low;                  // offset in the entry of the value or the range's minimum
    int high = -1;            // offset of the range's maximum; -1 for a single value
};

std::span<const CondFlagInfo> condFlagFields();
// nullptr when `mask` is not one of the bits above.
const CondFlagInfo* condFlagOf(std::uint8_t mask);

// A field of the block that names a pet: an evolution target (PetOrNone) or
// a life-stone choice (PetChoice).
struct PetReference {
    int offset; // in the parameter block
    int width;
    FieldRange range;
};

// One field where it sits in a block: a field of the block itself, of
// condition entry `index`, or of life-stone slot `index`.
enum class FieldGroup : std::uint8_t { Block, Condition, LifeStone };

struct FieldSite {
    const FieldInfo* field;
    FieldGroup group;
    int index;  // the condition entry or life-stone slot; 0 for Block
    int offset; // in the parameter block
};

// Every field of a block once, in block order.
std::span<const FieldSite> fieldSites();
// The site starting at byte `offset` of the block; nullptr when none does.
const FieldSite* fieldSiteAt(int offset);
// Whether byte `offset` of the block belongs to a named field.
bool namedByte(int offset);

int fieldValue(const PetTable& table, int pet, const FieldSite& site);

// How a window shows a field and what its value stands for.
enum class FieldKind : std::uint8_t {
    Number,       // a list of numbers (or, with no window, any value)
    Words,        // a list of words: the abilities, a condition's mode (one bit)
    PetReference, // an evolution target, 0 = none
    LifeStone,    // a life-stone slot's stone or target, 1..count
    Flag,         // a check box: one bit (an island)
};

// The caption the windows give a field; the words are io/field_captions.h's.
// The fields of an entry, a slot or an island share a key, told apart by
// their index.
enum class CaptionKey : std::uint8_t {
    None, // no window edits it whole: PetNo, GetPlace, CondFlags
    Weight,
    GetupHour,
    GetupMin,
    SleepHour,
    SleepMin,
    GetRitsu,
    ShinkaYears,
    ShinkaRitsu1,
    ShinkaRitsu2,
    ShinkaRitsu3,
    Jumyo,
    GetChance,
    Nouryoku,
    Island,
    ShinkaPet,
    LSUse,
    LSShinka,
    Chinou,
    Kigen,
    WeightMin,
    WeightMax,
    OnakaMin,
    OnakaMax,
    Sick,
    Unchi,
    CondMode,
};

// A field as the editor, mkctool's table and the checks know it: a whole
// field of the block, or one bit of a byte (an island, a condition's mode).
struct PetField {
    std::string name; // as mkctool's table names it ("ShinkaCond.2.Chinou", "LSUse.1"); a bit
                      // adds its island ("GetPlace.1") or flag ("ShinkaCond.1.CondFlags.Chinou")
    int offset;       // in the parameter block
    int width;        // 1 or 2 bytes
    std::uint8_t bit; // the one bit of the byte it stands for; 0 for a whole field
    FieldKind kind;
    FieldRange range; // a bit is UpTo 1
    int maxValue;
    std::span<const std::string_view> words; // the list's words, value 0 first
    CaptionKey caption;
    int index;                          // the condition entry, life-stone slot or island, from 0
    const FieldInfo* info = nullptr;    // the field of the block; nullptr for a bit
    const CondFlagInfo* flag = nullptr; // a condition's mode
};

// Every field: first the columns of mkctool's table in the dump's order
// (every named field but RecLen), then the bits the windows edit.
std::span<const PetField> petFields();
// The columns of mkctool's table: the first part of petFields().
std::span<const PetField> dumpFields();
// Every field a window edits, in the order the parameter table shows them:
// the main window's lists and check boxes, then the evolution targets and
// life stones, then each condition entry as the conditions dialog lays it
// out, a mode after the last field it compares.
std::span<const PetField* const> editedFields();
// The field at `offset` (and `bit`); nullptr when there is none.
const PetField* petField(int offset, std::uint8_t bit = 0);
// The field of that name; nullptr when there is none.
const PetField* petFieldNamed(std::string_view name);

inline ValueRange fieldRange(const PetField& field, int petCount) {
    return listRange(field.range, field.maxValue, field.width, petCount);
}
bool inFieldRange(const PetField& field, int value, int petCount);

// A field's value in a block; a write keeps every other bit of a shared byte.
int readField(const ParamBlock& block, const PetField& field);
void writeField(ParamBlock& block, const PetField& field, int value);
inline int fieldValue(const PetTable& table, int pet, const PetField& field) {
    return readField(table.PetParam[static_cast<std::size_t>(pet)], field);
}
inline void setFieldValue(PetTable& table, int pet, const PetField& field, int value) {
    writeField(table.PetParam[static_cast<std::size_t>(pet)], field, value);
}

// One value for one pet's field, as a paste or an import writes it.
struct FieldWrite {
    int pet;
    const PetField* field;
    int value;
};

// Every pet reference of a block, taken from the tables above: the three
// evolution targets, then the three LSUse and the three LSShinka slots.
std::span<const PetReference> petReferenceFields();

} // namespace mokorin
