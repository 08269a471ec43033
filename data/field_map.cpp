#include "data/field_map.h"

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
    {"Nouryoku", Field::Nouryoku, 1, R::UpTo, NouryokuCount - 1},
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
} // namespace

std::span<const FieldInfo> paramFields() {
    return Params;
}
std::span<const FieldInfo> condFields() {
    return Conds;
}
std::span<const FieldInfo> lifeStoneFields() {
    return LifeStones;
}

const std::array<std::string_view, NouryokuCount> NouryokuText = {
    "なにもしない",      "ゲットの確率大",    "ゲットの確率 0",      "ペットを復元する",
    "ﾗｲﾌｽﾄｰﾝを生にする", "ﾗｲﾌｽﾄｰﾝを複製する", "勝手にﾗｲﾌｽﾄｰﾝで進化", "勝手にﾗｲﾌｽﾄｰﾝで退化",
    "ﾊﾞｯﾃﾘｰを管理する",  "時計を狂わす",      "勝手にｻｳﾝﾄﾞを鳴らす",
};

} // namespace mokorin
