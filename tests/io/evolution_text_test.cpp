// Conditions and edges in words: each test of an entry by its flag, and the
// tests every value passes left out.

#include "io/evolution_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace mokorin;

TEST(EvolutionText, ConditionsReadAsTheDialogShowsThem) {
    // An entry that tests nothing: every "at least" from 0 and every range the
    // whole list.
    constexpr std::uint8_t All = CondFlag::Chinou | CondFlag::Kigen | CondFlag::Weight |
                                 CondFlag::Onaka | CondFlag::Sick | CondFlag::Unchi;
    struct Row {
        const char* name;
        std::uint8_t flags;
        std::vector<std::pair<int, int>> values; // offset in the entry, value
        const char* expected;
    };
    const Row rows[] = {
        {"nothing tested", All, {}, "条件なし"},
        {"spare flag bits ignored", All | 0x03, {}, "条件なし"},
        {"at least and between",
         All,
         {{Cond::Chinou, 50}, {Cond::WeightMin, 10}, {Cond::WeightMax, 40}},
         "知能50以上・体重10〜40"},
        {"below and outside",
         All & ~(CondFlag::Kigen | CondFlag::Onaka),
         {{Cond::Kigen, 30}, {Cond::OnakaMin, 5}, {Cond::OnakaMax, 9}},
         "機嫌30未満・お腹5〜9以外"},
        {"range from 0 to below the top still tests", All, {{Cond::OnakaMax, 254}}, "お腹0〜254"},
        {"the rest in flag order",
         All,
         {{Cond::Unchi, 2}, {Cond::Sick, 1}},
         "病気1以上・うんち2以上"},
        {"a zero entry",
         0,
         {},
         "知能0未満・機嫌0未満・体重0〜255以外・お腹0〜255以外・病気0未満・うんち0未満"},
    };
    for (const Row& r : rows) {
        auto t = makeStartupTable();
        t->PetCount = 2;
        t->setParamByte(2, condField(1, Cond::CondFlags), r.flags);
        t->setParamByte(2, condField(1, Cond::WeightMax), 255);
        t->setParamByte(2, condField(1, Cond::OnakaMax), 255);
        for (const auto& [offset, value] : r.values) {
            t->setParamByte(2, condField(1, offset), static_cast<std::uint8_t>(value));
        }
        EXPECT_EQ(conditionText(*t, 2, 1).toStdString(), r.expected) << r.name;
        const EvolutionEdge edge{2, 1, EdgeKind::Condition, 1, false, false};
        EXPECT_EQ(edgeLabel(*t, edge).toStdString(), r.expected) << r.name;
    }
}

TEST(EvolutionText, AStoneEdgeNamesItsStone) {
    auto t = makeStartupTable();
    t->PetCount = 3;
    t->setParamWord(3, lsUseField(1), 12);
    t->setParamWord(3, lsUseField(2), 0);
    EXPECT_EQ(edgeLabel(*t, {3, 1, EdgeKind::LifeStone, 1, false, false}),
              QStringLiteral("ストーン12"));
    EXPECT_EQ(edgeLabel(*t, {3, 1, EdgeKind::LifeStone, 2, false, false}),
              QStringLiteral("ストーン未選択"));
}
