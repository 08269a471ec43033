// Evolution edges and families on small tables with cycles, self-loops and
// targets above the count.

#include "data/pet_graph.h"

#include <gtest/gtest.h>

#include "support/evolution_tables.h"

#include <memory>

using namespace mokorin;

namespace {

// Pets 1..8: 1 → 2 → 3 → 1 (a cycle), 3 → 4, 5 ↺ (self-loop), 6 → 9 (above
// the count), 7 → 8 by a life stone.
std::unique_ptr<PetTable> table() {
    // Entries without a kind and index are conditions in slot 0, as the expected rows of the first
    // test show. Pet 3 needs slots 0 and 2 for its two targets.
    return test::evolutionTable(8, {{1, 2},
                                    {2, 3, EdgeKind::Condition, 1},
                                    {3, 1},
                                    {3, 4, EdgeKind::Condition, 2},
                                    {5, 5},
                                    {6, 9},
                                    {7, 8, EdgeKind::LifeStone, 1}});
}

} // namespace

TEST(PetGraph, EdgesKnowTheirKindCyclesAndDanglingTargets) {
    const auto t = table();
    const std::vector<EvolutionEdge> edges = evolutionEdges(*t);
    // The rows below are matched by position, so a different number of edges must end the test
    // here.
    ASSERT_EQ(edges.size(), 7u);
    struct Row {
        int from, to;
        EdgeKind kind;
        int index;
        bool dangling, inCycle;
    };
    // Edges come by source pet and then by slot. inCycle belongs to the edge, not to the pet: 3 →
    // 4 leaves the cycle and has false, although pet 3 is in it. 6 → 9 is dangling because the
    // table ends at 8.
    const Row rows[] = {
        {1, 2, EdgeKind::Condition, 0, false, true},  {2, 3, EdgeKind::Condition, 1, false, true},
        {3, 1, EdgeKind::Condition, 0, false, true},  {3, 4, EdgeKind::Condition, 2, false, false},
        {5, 5, EdgeKind::Condition, 0, false, true},  {6, 9, EdgeKind::Condition, 0, true, false},
        {7, 8, EdgeKind::LifeStone, 1, false, false},
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Row& r = rows[i];
        const EvolutionEdge& e = edges[i];
        EXPECT_TRUE(e.from == r.from && e.to == r.to && e.kind == r.kind && e.index == r.index &&
                    e.dangling == r.dangling && e.inCycle == r.inCycle)
            << "edge " << i << ": " << e.from << " → " << e.to;
    }
}

TEST(PetGraph, FamiliesFollowEdgesBothWaysAndOnward) {
    const auto t = table();
    struct Row {
        int pet;
        std::vector<int> family;
    };
    // Pet 4 leads nowhere and is joined to the others only by following 3 → 4 backwards. The
    // dangling edge adds nothing to the family of 6, and 9, being above the count, has no family
    // at all.
    const Row rows[] = {
        {1, {1, 2, 3, 4}}, {4, {1, 2, 3, 4}}, {5, {5}}, {6, {6}}, {8, {7, 8}}, {9, {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(familyOf(*t, r.pet), r.family) << "pet " << r.pet;
    }
    // Each pet from 1 to 8 appears in exactly one family, and the families are ordered by their
    // lowest pet.
    EXPECT_EQ(families(*t), (std::vector<std::vector<int>>{{1, 2, 3, 4}, {5}, {6}, {7, 8}}));
    // The answer holds the pets that lead to the given one, not its targets: 2 leads to 3, whereas
    // 3 itself goes on to 1 and 4.
    EXPECT_EQ(evolvesInto(*t, 3), std::vector<int>{2});
    EXPECT_EQ(evolvesInto(*t, 1), std::vector<int>{3});
    EXPECT_EQ(evolvesInto(*t, 5), std::vector<int>{5});
}

TEST(PetGraph, LeavingStonesOutGathersFamiliesByConditionsAlone) {
    // The start-up stones lead every pet to pet 1: with them, one family.
    auto t = makeStartupTable();
    t->PetCount = 6;
    // The conditions give 2 → 3 and the pair 4 → 5, 5 → 4; pets 1 and 6 have none.
    t->setParamWord(2, condField(0, Cond::ShinkaPet), 3);
    t->setParamWord(4, condField(1, Cond::ShinkaPet), 5);
    t->setParamWord(5, condField(0, Cond::ShinkaPet), 4);
    EXPECT_EQ(familyOf(*t, 1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Stones::Left takes the stone edges out of the search. Pet 1, which joined everyone through
    // them, is then alone.
    EXPECT_EQ(familyOf(*t, 1, Stones::Left), (std::vector<int>{1}));
    EXPECT_EQ(familyOf(*t, 3, Stones::Left), (std::vector<int>{2, 3}));
    EXPECT_EQ(families(*t, Stones::Left),
              (std::vector<std::vector<int>>{{1}, {2, 3}, {4, 5}, {6}}));
    const std::vector<EvolutionEdge> edges = evolutionEdges(*t, Stones::Left);
    ASSERT_EQ(edges.size(), 3u);
    for (const EvolutionEdge& e : edges) {
        EXPECT_EQ(e.kind, EdgeKind::Condition);
        // 4 → 5 and 5 → 4 close a cycle, so of the three edges only the one from pet 2 lies
        // outside one.
        EXPECT_EQ(e.inCycle, e.from != 2) << e.from << " → " << e.to;
    }
}

TEST(PetGraph, StonesAsAtStartupLooksAtEachSlotThatLeadsAnywhere) {
    // Pets 1..4 as a new file has them, then one slot of pet 3 changed.
    struct Row {
        const char* name;
        int stone;
        int target;
        bool startup;
    };
    // A slot is looked at only if its target is not 0, so stone 5 with target 0 still counts as
    // start-up state. Once a target is set, both stone and target must match, and a missing stone
    // fails as well.
    const Row rows[] = {
        {"untouched", StartupStone, StartupStoneTarget, true},
        {"a slot leading nowhere", 5, 0, true},
        {"another stone", 5, StartupStoneTarget, false},
        {"another pet", StartupStone, 2, false},
        {"no stone chosen", 0, StartupStoneTarget, false},
    };
    for (const Row& r : rows) {
        auto t = makeStartupTable();
        t->PetCount = 4;
        // Only slot 1 of pet 3 is overwritten; the other slots keep their start-up values, so the
        // answer depends on this pair alone.
        t->setParamWord(3, lsUseField(1), static_cast<std::uint16_t>(r.stone));
        t->setParamWord(3, lsShinkaField(1), static_cast<std::uint16_t>(r.target));
        EXPECT_EQ(stonesAsAtStartup(*t, {1, 2, 3, 4}), r.startup) << r.name;
        // Only the pets asked about count.
        EXPECT_TRUE(stonesAsAtStartup(*t, {1, 2, 4})) << r.name;
    }
}
