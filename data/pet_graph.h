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

// Every edge of pets 1..PetCount, in pet order, conditions before stones.
std::vector<EvolutionEdge> evolutionEdges(const PetTable& table);

// `pet`, every pet that can evolve into it and every pet it can evolve into,
// onward in both directions; sorted. Dangling targets are not pets and are
// left out.
std::vector<int> familyOf(const PetTable& table, int pet);

// Every family of the file: pets joined by any edge, each group sorted, the
// groups in order of their smallest pet.
std::vector<std::vector<int>> families(const PetTable& table);

// Pets with an edge straight into `pet`, sorted, each once.
std::vector<int> evolvesInto(const PetTable& table, int pet);

} // namespace mokorin
