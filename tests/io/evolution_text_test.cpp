// Conditions and edges in words: each test of an entry by its flag, and the
// tests that no byte fails or no byte passes left out.

#include "io/evolution_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace mokorin;

TEST(EvolutionText, ConditionsReadAsTheDialogShowsThem) {
    // An entry that tests nothing: every "at least" from 0 and every range
    // 0〜255.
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
        // A fresh file's entry: "below 0" holds for nothing and is left out;
        // "outside 0〜0" is "not 0".
        {"a zero entry", 0, {{Cond::WeightMax, 0}, {Cond::OnakaMax, 0}}, "体重0以外・お腹0以外"},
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

// Each flag set and clear at the edges of a byte: a test is named only when
// some value passes it and some fails.
TEST(EvolutionText, OnlyDecisiveTestsAreNamed) {
    struct Tested {
        std::uint8_t mask;
        int low;
        int high; // -1: one threshold
        const char* caption;
    };
    const Tested tests[] = {
        {CondFlag::Chinou, Cond::Chinou, -1, "知能"},
        {CondFlag::Kigen, Cond::Kigen, -1, "機嫌"},
        {CondFlag::Weight, Cond::WeightMin, Cond::WeightMax, "体重"},
        {CondFlag::Onaka, Cond::OnakaMin, Cond::OnakaMax, "お腹"},
        {CondFlag::Sick, Cond::Sick, -1, "病気"},
        {CondFlag::Unchi, Cond::Unchi, -1, "うんち"},
    };
    struct Case {
        bool set;
        int low;
        int high;
        const char* words; // after the caption; nullptr: left out
    };
    const Case thresholds[] = {
        {true, 0, 0, nullptr},                             // every value is 0 or more
        {true, 1, 0, "1以上"},  {true, 255, 0, "255以上"}, // 255 itself passes
        {false, 0, 0, nullptr},                            // no value is below 0
        {false, 1, 0, "1未満"}, {false, 255, 0, "255未満"},
    };
    const Case ranges[] = {
        {true, 0, 255, nullptr}, // every value is inside
        {true, 10, 40, "10〜40"},      {true, 0, 254, "0〜254"},
        {true, 1, 255, "1〜255"},      {true, 0, 0, "0"},       // one value
        {true, 255, 255, "255"},       {true, 40, 10, nullptr}, // reversed: none is inside
        {false, 0, 255, nullptr},                               // none is outside
        {false, 10, 40, "10〜40以外"}, {false, 1, 255, "1〜255以外"},
        {false, 0, 0, "0以外"},        {false, 255, 255, "255以外"},
        {false, 40, 10, nullptr}, // reversed: every value is outside
    };
    constexpr std::uint8_t All = CondFlag::Chinou | CondFlag::Kigen | CondFlag::Weight |
                                 CondFlag::Onaka | CondFlag::Sick | CondFlag::Unchi;
    for (const Tested& test : tests) {
        const bool range = test.high >= 0;
        for (const Case& c :
             range ? std::span<const Case>(ranges) : std::span<const Case>(thresholds)) {
            // Every other test says nothing.
            auto t = makeStartupTable();
            t->PetCount = 1;
            t->setParamByte(1, condField(2, Cond::WeightMax), 255);
            t->setParamByte(1, condField(2, Cond::OnakaMax), 255);
            const auto flags = static_cast<std::uint8_t>(c.set ? All : All & ~test.mask);
            t->setParamByte(1, condField(2, Cond::CondFlags), flags);
            t->setParamByte(1, condField(2, test.low), static_cast<std::uint8_t>(c.low));
            if (range) {
                t->setParamByte(1, condField(2, test.high), static_cast<std::uint8_t>(c.high));
            }
            const std::string expected =
                c.words ? std::string(test.caption) + c.words : std::string("条件なし");
            EXPECT_EQ(conditionText(*t, 1, 2).toStdString(), expected)
                << test.caption << (c.set ? " set " : " clear ") << c.low << ".." << c.high;
        }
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
