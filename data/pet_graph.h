#pragma once
// Which pet evolves into which: through the three evolution conditions
// (a target of 0 is none) and the three life stones. Edges are read from
// pets 1..PetCount; a target above the count is kept and marked dangling.

#include "data/pet_table.h"

#include <cstdint>
#include <vector>

namespace mokorin {

enum class EdgeKind : std::uint8_t { Condition, LifeStone };

struct EvolutionEdge {
    int from = 0;
    int to = 0;
    EdgeKind kind = EdgeKind::Condition;
    int index = 0;         // the condition entry or the life-stone slot, 0..2
    bool dangling = false; // `to` is above the pet count
    bool inCycle = false;  // `to` leads back to `from` (a self-loop included)
};

// Whether life-stone evolutions count. Left out, a file whose stones still
// hold their start-up defaults (every stone leads to pet 1) shows its real
// evolution trees instead of one family.
enum class Stones : std::uint8_t { Included, Left };

// Whether every life-stone evolution of `pets` (a slot that leads anywhere)
// still holds its start-up default, StartupStone into StartupStoneTarget:
// stones nobody has set, which join every pet to that one.
bool stonesAsAtStartup(const PetTable& table, const std::vector<int>& pets);

// Every edge of pets 1..PetCount, in pet order, conditions before stones.
// Cycles are those of the edges returned.
std::vector<EvolutionEdge> evolutionEdges(const PetTable& table, Stones stones = Stones::Included);

// Every way one pet evolves into another, as one arrow: drawn once, with one
// label of its ways. Parallel arrows would repeat the same path, and cost a
// layout dearly where many pets share a target.
struct EvolutionArrow {
    int from = 0;
    int to = 0;
    bool dangling = false;
    bool inCycle = false;
    std::vector<EvolutionEdge> ways; // in the order of the edges given
    bool stonesOnly() const;
};

// The arrows of `edges`, in order of each pair's first edge.
std::vector<EvolutionArrow> evolutionArrows(const std::vector<EvolutionEdge>& edges);

// `pet`, every pet that can evolve into it and every pet it can evolve into,
// onward in both directions; sorted. Dangling targets are not pets and are
// left out.
std::vector<int> familyOf(const PetTable& table, int pet, Stones stones = Stones::Included);

// Every family of the file: pets joined by any edge, each group sorted, the
// groups in order of their smallest pet.
std::vector<std::vector<int>> families(const PetTable& table, Stones stones = Stones::Included);

// Whether parameter bytes `first`..`last` of a pet hold any part of its
// evolutions: the three conditions (targets and thresholds, which their
// words show) or the three life stones.
bool touchesEvolution(int first, int last);

// Pets with an edge straight into `pet`, sorted, each once.
std::vector<int> evolvesInto(const PetTable& table, int pet);

} // namespace mokorin
