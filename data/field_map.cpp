#include "data/field_map.h"

#include <algorithm>

namespace mokorin {

namespace {
using R = FieldRange;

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

constexpr FieldInfo LifeStones[] = {
    {"LSUse", Field::LSUse, 2, R::PetChoice, 0},
    {"LSShinka", Field::LSShinka, 2, R::PetChoice, 0},
};

constexpr CondFlagInfo CondFlags[] = {
    {"Chinou", CondFlag::Chinou, {"未満", "以上"}, "知能", Cond::Chinou},
    {"Kigen", CondFlag::Kigen, {"未満", "以上"}, "機嫌", Cond::Kigen},
    {"Weight", CondFlag::Weight, {"外", "間"}, "体重", Cond::WeightMin, Cond::WeightMax},
    {"Onaka", CondFlag::Onaka, {"外", "間"}, "お腹", Cond::OnakaMin, Cond::OnakaMax},
    {"Sick", CondFlag::Sick, {"未満", "以上"}, "病気", Cond::Sick},
    {"Unchi", CondFlag::Unchi, {"未満", "以上"}, "うんち", Cond::Unchi},
};

constexpr std::size_t SiteCount =
    std::size(Params) + ConditionCount * std::size(Conds) + LifeStoneSlots * std::size(LifeStones);

constexpr std::array<FieldSite, SiteCount> Sites = [] {
    std::array<FieldSite, SiteCount> sites{};
    std::size_t n = 0;
    for (const FieldInfo& f : Params) {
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
    std::ranges::sort(sites, {}, &FieldSite::offset);
    return sites;
}();

// For each byte of a block: the index in Sites of the field starting there
// (>= 0), -2 inside a field, -1 outside every field.
constexpr std::array<std::int8_t, ParamBytes> SiteOfByte = [] {
    std::array<std::int8_t, ParamBytes> at{};
    at.fill(-1);
    for (std::size_t i = 0; i < Sites.size(); ++i) {
        at[static_cast<std::size_t>(Sites[i].offset)] = static_cast<std::int8_t>(i);
        for (int b = 1; b < Sites[i].field->width; ++b) {
            at[static_cast<std::size_t>(Sites[i].offset + b)] = -2;
        }
    }
    return at;
}();

constexpr bool namesPet(const FieldInfo& f) {
    return f.range == R::PetOrNone || f.range == R::PetChoice;
}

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

const FieldInfo* fieldAt(std::span<const FieldInfo> fields, int offset) {
    const auto it =
        std::ranges::find_if(fields, [offset](const FieldInfo& f) { return f.offset == offset; });
    return it == fields.end() ? nullptr : &*it;
}
} // namespace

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

const FieldInfo* paramFieldAt(int offset) {
    return fieldAt(Params, offset);
}
const FieldInfo* condFieldAt(int offset) {
    return fieldAt(Conds, offset);
}

std::span<const CondFlagInfo> condFlagFields() {
    return CondFlags;
}

const CondFlagInfo* condFlagOf(std::uint8_t mask) {
    const auto it =
        std::ranges::find_if(CondFlags, [mask](const CondFlagInfo& f) { return f.mask == mask; });
    return it == std::end(CondFlags) ? nullptr : &*it;
}

std::span<const FieldSite> fieldSites() {
    return Sites;
}

const FieldSite* fieldSiteAt(int offset) {
    if (offset < 0 || offset >= ParamBytes) {
        return nullptr;
    }
    const int i = SiteOfByte[static_cast<std::size_t>(offset)];
    return i >= 0 ? &Sites[static_cast<std::size_t>(i)] : nullptr;
}

bool namedByte(int offset) {
    return offset >= 0 && offset < ParamBytes && SiteOfByte[static_cast<std::size_t>(offset)] != -1;
}

int fieldValue(const PetTable& table, int pet, const FieldSite& site) {
    return site.field->width == 2 ? table.paramWord(pet, site.offset)
                                  : table.paramByte(pet, site.offset);
}

std::span<const PetReference> petReferenceFields() {
    return PetReferences;
}

} // namespace mokorin
