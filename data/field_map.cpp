/*
 * Describes where each named value sits in a pet's parameter block, what range it may take and how
 * it is captioned, and reads and writes values by that description. Small constant tables are the
 * single source: at compile time they are expanded over all condition entries and life-stone slots
 * into a sorted site list, a byte index and a list of pet references. At first use they are
 * expanded again into PetField entries, which carry names and captions and also split two flag
 * bytes into single bits. The lookups hand out pointers into these tables, which stay unchanged
 * once built.
 */
#include "data/field_map.h"

#include <algorithm>
#include <vector>

namespace mokorin {

namespace {
using R = FieldRange;

// Each row gives name, offset in the block, width in bytes, range rule and maximum. The maximum
// counts only for UpTo; under Any the limit comes from the width, so the 0 there is a filler. Row
// order is also the order of these fields in petFields.
constexpr FieldInfo Params[] = {
    {"RecLen", Field::RecLen, 2, R::Any, 0},
    {"PetNo", Field::PetNo, 2, R::Any, 0},
    {"Weight", Field::Weight, 1, R::UpTo, 255},
    {"GetupHour", Field::GetupHour, 1, R::UpTo, 23},
    {"GetupMin", Field::GetupMin, 1, R::UpTo, 59},
    {"SleepHour", Field::SleepHour, 1, R::UpTo, 23},
    {"SleepMin", Field::SleepMin, 1, R::UpTo, 59},
    {"GetRitsu", Field::GetRitsu, 1, R::UpTo, 255},
    {"GetPlace", Field::GetPlace, 1, R::Any, 0},
    {"ShinkaYears", Field::ShinkaYears, 1, R::UpTo, 99},
    {"ShinkaRitsu1", Field::ShinkaRitsu1, 1, R::UpTo, 255},
    {"ShinkaRitsu2", Field::ShinkaRitsu2, 1, R::UpTo, 255},
    {"ShinkaRitsu3", Field::ShinkaRitsu3, 1, R::UpTo, 255},
    {"Jumyo", Field::Jumyo, 1, R::UpTo, 99},
    {"GetChance", Field::GetChance, 1, R::UpTo, 255},
    {"Nouryoku", Field::Nouryoku, 1, R::UpTo, NouryokuCount - 1, NouryokuText},
};

// Offsets here are relative to the start of one condition entry; condField adds the position of
// the entry itself.
constexpr FieldInfo Conds[] = {
    {"ShinkaPet", Cond::ShinkaPet, 2, R::PetOrNone, 0},
    {"CondFlags", Cond::CondFlags, 1, R::Any, 0},
    {"Chinou", Cond::Chinou, 1, R::UpTo, 255},
    {"Kigen", Cond::Kigen, 1, R::UpTo, 255},
    {"WeightMin", Cond::WeightMin, 1, R::UpTo, 255},
    {"WeightMax", Cond::WeightMax, 1, R::UpTo, 255},
    {"OnakaMin", Cond::OnakaMin, 1, R::UpTo, 255},
    {"OnakaMax", Cond::OnakaMax, 1, R::UpTo, 255},
    {"Sick", Cond::Sick, 1, R::UpTo, 255},
    {"Unchi", Cond::Unchi, 1, R::UpTo, 7},
};

// Offsets of the first slot only. Slot s lies Field::LSStride * s bytes further on.
constexpr FieldInfo LifeStones[] = {
    {"LSUse", Field::LSUse, 2, R::PetChoice, 0},
    {"LSShinka", Field::LSShinka, 2, R::PetChoice, 0},
};

// One bit of the CondFlags byte per row, with a text for each of its two states, then the offset
// of the value it governs. Weight and Onaka name a low and a high field; the others name one, and
// makeEditedFields recognises them by a negative high.
constexpr CondFlagInfo CondFlags[] = {
    {"Chinou", CondFlag::Chinou, {"未満", "以上"}, "知能", Cond::Chinou},
    {"Kigen", CondFlag::Kigen, {"未満", "以上"}, "機嫌", Cond::Kigen},
    {"Weight", CondFlag::Weight, {"外", "間"}, "体重", Cond::WeightMin, Cond::WeightMax},
    {"Onaka", CondFlag::Onaka, {"外", "間"}, "お腹", Cond::OnakaMin, Cond::OnakaMax},
    {"Sick", CondFlag::Sick, {"未満", "以上"}, "病気", Cond::Sick},
    {"Unchi", CondFlag::Unchi, {"未満", "以上"}, "うんち", Cond::Unchi},
};

// Must equal the number of entries the loops below produce: 16 block fields, 10 for each condition
// and 2 for each life-stone slot.
constexpr std::size_t SiteCount =
    std::size(Params) + ConditionCount * std::size(Conds) + LifeStoneSlots * std::size(LifeStones);

constexpr std::array<FieldSite, SiteCount> Sites = [] {
    std::array<FieldSite, SiteCount> sites{};
    std::size_t n = 0;
    for (const FieldInfo& f : Params) {
        // The stored pointer refers to the constant table itself, not to a copy, so it stays valid
        // for the whole run.
        sites[n++] = {&f, FieldGroup::Block, 0, f.offset};
    }
    for (int c = 0; c < ConditionCount; ++c) {
        for (const FieldInfo& f : Conds) {
            sites[n++] = {&f, FieldGroup::Condition, c, condField(c, f.offset)};
        }
    }
    for (int s = 0; s < LifeStoneSlots; ++s) {
        for (const FieldInfo& f : LifeStones) {
            sites[n++] = {&f, FieldGroup::LifeStone, s, f.offset + Field::LSStride * s};
        }
    }
    // The groups were appended one after another; sorting puts them in block order. SiteOfByte
    // stores positions in this sorted array, so it has to be built from the finished result.
    std::ranges::sort(sites, {}, &FieldSite::offset);
    return sites;
}();

// For each byte of a block: the index in Sites of the field starting there
// (>= 0), -2 inside a field, -1 outside every field.
constexpr std::array<std::int8_t, ParamBytes> SiteOfByte = [] {
    std::array<std::int8_t, ParamBytes> at{};
    at.fill(-1);
    for (std::size_t i = 0; i < Sites.size(); ++i) {
        // The index is kept in a signed byte, so a site index must not exceed 127.
        at[static_cast<std::size_t>(Sites[i].offset)] = static_cast<std::int8_t>(i);
        // A two-byte field at offset 0 with index 0 gives at[0] = 0 and at[1] = -2: the second
        // byte is taken, but no field starts there.
        for (int b = 1; b < Sites[i].field->width; ++b) {
            at[static_cast<std::size_t>(Sites[i].offset + b)] = -2;
        }
    }
    return at;
}();

// True for the two ranges whose upper limit is the pet count, so these fields can become invalid
// when the count shrinks.
constexpr bool namesPet(const FieldInfo& f) {
    return f.range == R::PetOrNone || f.range == R::PetChoice;
}

// One condition field (ShinkaPet) and two life-stone fields qualify, so this is ConditionCount + 2
// * LifeStoneSlots.
constexpr std::size_t PetReferenceCount =
    ConditionCount * std::ranges::count_if(Conds, namesPet) +
    LifeStoneSlots * std::ranges::count_if(LifeStones, namesPet);

// Condition entries first, then each life-stone field over its slots: the
// order the pet count check has always tested them in.
constexpr std::array<PetReference, PetReferenceCount> PetReferences = [] {
    std::array<PetReference, PetReferenceCount> refs{};
    std::size_t n = 0;
    for (int c = 0; c < ConditionCount; ++c) {
        for (const FieldInfo& f : Conds) {
            if (namesPet(f)) {
                refs[n++] = {condField(c, f.offset), f.width, f.range};
            }
        }
    }
    for (const FieldInfo& f : LifeStones) {
        if (namesPet(f)) {
            for (int s = 0; s < LifeStoneSlots; ++s) {
                refs[n++] = {f.offset + Field::LSStride * s, f.width, f.range};
            }
        }
    }
    return refs;
}();

// Matches the starting offset only: the second byte of a two-byte field gives null, as does an
// unknown offset.
const FieldInfo* fieldAt(std::span<const FieldInfo> fields, int offset) {
    const auto it =
        std::ranges::find_if(fields, [offset](const FieldInfo& f) { return f.offset == offset; });
    return it == fields.end() ? nullptr : &*it;
}

// The caption of each field a window edits, by its offset in the block or
// in a condition entry.
struct Captioned {
    int offset;
    CaptionKey key;
};

// The order matters, as makeEditedFields walks this table to build the editing order. The two
// life-stone rows only supply captions there; their fields are added slot by slot instead.
constexpr Captioned BlockCaptions[] = {
    {Field::Weight, CaptionKey::Weight},
    {Field::GetupHour, CaptionKey::GetupHour},
    {Field::GetupMin, CaptionKey::GetupMin},
    {Field::SleepHour, CaptionKey::SleepHour},
    {Field::SleepMin, CaptionKey::SleepMin},
    {Field::GetRitsu, CaptionKey::GetRitsu},
    {Field::ShinkaYears, CaptionKey::ShinkaYears},
    {Field::ShinkaRitsu1, CaptionKey::ShinkaRitsu1},
    {Field::ShinkaRitsu2, CaptionKey::ShinkaRitsu2},
    {Field::ShinkaRitsu3, CaptionKey::ShinkaRitsu3},
    {Field::Jumyo, CaptionKey::Jumyo},
    {Field::GetChance, CaptionKey::GetChance},
    {Field::Nouryoku, CaptionKey::Nouryoku},
    {Field::LSUse, CaptionKey::LSUse},
    {Field::LSShinka, CaptionKey::LSShinka},
};

// In the order the conditions dialog lays an entry out.
constexpr Captioned CondCaptions[] = {
    {Cond::ShinkaPet, CaptionKey::ShinkaPet}, {Cond::Chinou, CaptionKey::Chinou},
    {Cond::Kigen, CaptionKey::Kigen},         {Cond::WeightMin, CaptionKey::WeightMin},
    {Cond::WeightMax, CaptionKey::WeightMax}, {Cond::OnakaMin, CaptionKey::OnakaMin},
    {Cond::OnakaMax, CaptionKey::OnakaMax},   {Cond::Sick, CaptionKey::Sick},
    {Cond::Unchi, CaptionKey::Unchi},
};

// A field without a row, such as PetNo or the whole CondFlags byte, gets CaptionKey::None.
CaptionKey captionOf(std::span<const Captioned> captions, int offset) {
    const auto it = std::ranges::find(captions, offset, &Captioned::offset);
    return it == captions.end() ? CaptionKey::None : it->key;
}

// The range decides first; only fields that don't refer to a pet are then split by whether they
// have texts for their values. Nouryoku is the one row in the three field tables that becomes
// Words.
FieldKind kindOf(const FieldInfo& f) {
    switch (f.range) {
    case R::PetOrNone: return FieldKind::PetReference;
    case R::PetChoice: return FieldKind::LifeStone;
    case R::Any:
    case R::UpTo: break;
    }
    return f.itemTexts.empty() ? FieldKind::Number : FieldKind::Words;
}

struct FieldList {
    std::vector<PetField> fields;
    // How many leading entries of fields describe whole fields; the single-bit entries follow
    // them.
    std::size_t dumpCount = 0;
};

const FieldList& fieldList() {
    // Built once, on the first call. Callers keep pointers to the elements, so the vector must not
    // grow or be reordered afterwards.
    static const FieldList list = [] {
        FieldList l;
        // Adds an entry covering a full field, marked by a bit of 0. The index is the condition or
        // slot counted from 0, while the names count from 1.
        const auto whole = [&](const FieldInfo& f, std::string name, int offset, CaptionKey key,
                               int index) {
            l.fields.push_back({std::move(name), offset, f.width, 0, kindOf(f), f.range, f.maxValue,
                                f.itemTexts, key, index, &f, nullptr});
        };
        for (const FieldInfo& f : Params) {
            // Written by every save from the packed image: never the user's to set.
            if (f.offset != Field::RecLen) {
                whole(f, std::string(f.name), f.offset, captionOf(BlockCaptions, f.offset), 0);
            }
        }
        for (int c = 0; c < ConditionCount; ++c) {
            for (const FieldInfo& f : Conds) {
                // For c = 0 and the first row this gives the name "ShinkaCond.1.ShinkaPet".
                whole(f, "ShinkaCond." + std::to_string(c + 1) + '.' + std::string(f.name),
                      condField(c, f.offset), captionOf(CondCaptions, f.offset), c);
            }
        }
        // Fields outside, slots inside: all LSUse entries come before the first LSShinka entry.
        for (const FieldInfo& f : LifeStones) {
            for (int s = 0; s < LifeStoneSlots; ++s) {
                whole(f, std::string(f.name) + '.' + std::to_string(s + 1),
                      f.offset + Field::LSStride * s, captionOf(BlockCaptions, f.offset), s);
            }
        }
        // Has to be taken before the bits are added. They repeat parts of the GetPlace and
        // CondFlags bytes, which are already listed whole, so a dump that included them would give
        // the same data twice.
        l.dumpCount = l.fields.size();
        for (int k = 0; k < PlaceCount; ++k) {
            l.fields.push_back({"GetPlace." + std::to_string(k + 1),
                                Field::GetPlace,
                                1,
                                placeBit(k),
                                FieldKind::Flag,
                                R::UpTo,
                                1,
                                {},
                                CaptionKey::Island,
                                k});
        }
        for (int c = 0; c < ConditionCount; ++c) {
            for (const CondFlagInfo& flag : CondFlags) {
                // All flags of one entry share an offset and differ only in the mask, so petField
                // needs both to tell them apart.
                l.fields.push_back(
                    {"ShinkaCond." + std::to_string(c + 1) + ".CondFlags." + std::string(flag.name),
                     condField(c, Cond::CondFlags), 1, flag.mask, FieldKind::Words, R::UpTo, 1,
                     flag.itemTexts, CaptionKey::CondMode, c, nullptr, &flag});
            }
        }
        return l;
    }();
    return list;
}

std::vector<const PetField*> makeEditedFields() {
    std::vector<const PetField*> order;
    // The pair must exist in the field list: petField returns null for an unknown one, and the
    // pointer is stored as it comes.
    const auto add = [&](int offset, std::uint8_t bit = 0) {
        order.push_back(petField(offset, bit));
    };
    for (const Captioned& b : BlockCaptions) {
        if (b.offset == Field::LSUse || b.offset == Field::LSShinka) {
            continue;
        }
        add(b.offset);
        // The place flags come directly after GetRitsu. BlockCaptions has no GetPlace row, so the
        // walk alone would leave them out.
        if (b.offset == Field::GetRitsu) {
            for (int k = 0; k < PlaceCount; ++k) {
                add(Field::GetPlace, placeBit(k));
            }
        }
    }
    // The target pets of all conditions are gathered here, which is why the last loop skips
    // ShinkaPet.
    for (int k = 0; k < ConditionCount; ++k) {
        add(condField(k, Cond::ShinkaPet));
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        add(lsUseField(k));
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        add(lsShinkaField(k));
    }
    for (int k = 0; k < ConditionCount; ++k) {
        for (const Captioned& c : CondCaptions) {
            if (c.offset == Cond::ShinkaPet) {
                continue;
            }
            add(condField(k, c.offset));
            // The mode follows the last field it compares.
            for (const CondFlagInfo& flag : CondFlags) {
                // A flag with two limits waits for the upper one: Weight is added after WeightMax,
                // not after WeightMin. Chinou has only a low field and follows that directly.
                if ((flag.high < 0 ? flag.low : flag.high) == c.offset) {
                    add(condField(k, Cond::CondFlags), flag.mask);
                }
            }
        }
    }
    return order;
}
} // namespace

// Both ends are inclusive. With a petCount of 0, PetChoice gives 1 to 0, a range that holds no
// value, while PetOrNone still admits 0. Any falls through to the width: 65535 for two bytes,
// otherwise 255.
ValueRange listRange(FieldRange range, int maxValue, int width, int petCount) {
    switch (range) {
    case FieldRange::Any: break;
    case FieldRange::UpTo: return {0, maxValue};
    case FieldRange::PetOrNone: return {0, petCount};
    case FieldRange::PetChoice: return {1, petCount};
    }
    return {0, width == 2 ? 0xFFFF : 0xFF};
}

std::span<const FieldInfo> paramFields() {
    return Params;
}
std::span<const FieldInfo> condFields() {
    return Conds;
}
std::span<const FieldInfo> lifeStoneFields() {
    return LifeStones;
}

// Searches the block fields only; fieldSiteAt also finds those in condition entries and life-stone
// slots.
const FieldInfo* paramFieldAt(int offset) {
    return fieldAt(Params, offset);
}
// Takes an offset within one entry, not within the block.
const FieldInfo* condFieldAt(int offset) {
    return fieldAt(Conds, offset);
}

std::span<const CondFlagInfo> condFlagFields() {
    return CondFlags;
}

// The mask must be exactly one flag's; several flags combined give null.
const CondFlagInfo* condFlagOf(std::uint8_t mask) {
    const auto it =
        std::ranges::find_if(CondFlags, [mask](const CondFlagInfo& f) { return f.mask == mask; });
    return it == std::end(CondFlags) ? nullptr : &*it;
}

std::span<const FieldSite> fieldSites() {
    return Sites;
}

// Null for an offset outside the block, for a byte no field covers and for the second byte of a
// two-byte field. Sites holds RecLen, unlike petFields.
const FieldSite* fieldSiteAt(int offset) {
    if (offset < 0 || offset >= ParamBytes) {
        return nullptr;
    }
    const int i = SiteOfByte[static_cast<std::size_t>(offset)];
    return i >= 0 ? &Sites[static_cast<std::size_t>(i)] : nullptr;
}

// Differs from fieldSiteAt on the second byte of a two-byte field: that byte counts as named,
// though no field starts there.
bool namedByte(int offset) {
    return offset >= 0 && offset < ParamBytes && SiteOfByte[static_cast<std::size_t>(offset)] != -1;
}

int fieldValue(const PetTable& table, int pet, const FieldSite& site) {
    return site.field->width == 2 ? table.paramWord(pet, site.offset)
                                  : table.paramByte(pet, site.offset);
}

std::span<const PetField> petFields() {
    return fieldList().fields;
}

// Whole fields only, so the place and condition flags appear as one byte each.
std::span<const PetField> dumpFields() {
    return petFields().first(fieldList().dumpCount);
}

// The elements point into the list behind petFields, which the first call builds if it does not
// exist yet.
std::span<const PetField* const> editedFields() {
    static const std::vector<const PetField*> order = makeEditedFields();
    return order;
}

// A bit of 0 asks for the whole field. At a CondFlags offset, 0 finds the full byte and a flag's
// mask finds that flag's own entry.
const PetField* petField(int offset, std::uint8_t bit) {
    const std::span<const PetField> fields = petFields();
    const auto it = std::ranges::find_if(
        fields, [&](const PetField& f) { return f.offset == offset && f.bit == bit; });
    return it == fields.end() ? nullptr : &*it;
}

// The match is exact, including case and the number counted from 1, as in "LSUse.1".
const PetField* petFieldNamed(std::string_view name) {
    const std::span<const PetField> fields = petFields();
    const auto it = std::ranges::find(fields, name, &PetField::name);
    return it == fields.end() ? nullptr : &*it;
}

// The limits depend on petCount for fields that refer to a pet, so a value accepted now may fail
// after the count changes.
bool inFieldRange(const PetField& field, int value, int petCount) {
    const ValueRange r = fieldRange(field, petCount);
    return value >= r.low && value <= r.high;
}

int readField(const ParamBlock& block, const PetField& field) {
    const auto at = static_cast<std::size_t>(field.offset);
    if (field.bit != 0) {
        // Reduced to 0 or 1 whatever the position of the bit: a set 0x04 reads as 1, not 4.
        return (block[at] & field.bit) != 0 ? 1 : 0;
    }
    // Two-byte fields are stored low byte first: 0x90, 0x01 reads as 400.
    return field.width == 2 ? block[at] | (block[at + 1] << 8) : block[at];
}

// Does not check the range; callers can ask inFieldRange first. Excess high bits are dropped, so
// 300 written to a one-byte field is stored as 44.
void writeField(ParamBlock& block, const PetField& field, int value) {
    const auto at = static_cast<std::size_t>(field.offset);
    if (field.bit != 0) {
        // The field's own bit only: the byte's other bits stay as they are.
        const auto kept = static_cast<std::uint8_t>(block[at] & ~field.bit);
        // Any value other than 0 sets the bit, so writing 2 reads back as 1.
        block[at] = static_cast<std::uint8_t>(kept | (value != 0 ? field.bit : 0));
    } else if (field.width == 2) {
        block[at] = static_cast<std::uint8_t>(value & 0xFF);
        block[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    } else {
        block[at] = static_cast<std::uint8_t>(value);
    }
}

std::span<const PetReference> petReferenceFields() {
    return PetReferences;
}

} // namespace mokorin
