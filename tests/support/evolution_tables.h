#pragma once
// Small evolution tables for tests: `count` pets whose life stones lead
// nowhere, then the evolutions a test names, each a condition entry or a
// life-stone slot of one pet.

#include "data/pet_graph.h"
#include "data/pet_table.h"

#include <initializer_list>
#include <memory>

namespace mokorin::test {

struct Evolves {
    int from;
    int to;
    EdgeKind kind = EdgeKind::Condition;
    int index = 0; // the condition entry or the stone slot
};

inline std::unique_ptr<PetTable> evolutionTable(int count, std::initializer_list<Evolves> edges) {
    auto t = makeStartupTable();
    t->PetCount = static_cast<std::int16_t>(count);
    for (int p = 0; p <= MaxPet; ++p) {
        for (int k = 0; k < LifeStoneSlots; ++k) {
            t->setParamWord(p, lsShinkaField(k), 0);
        }
    }
    for (const Evolves& e : edges) {
        t->setParamWord(e.from,
                        e.kind == EdgeKind::Condition ? condField(e.index, Cond::ShinkaPet)
                                                      : lsShinkaField(e.index),
                        static_cast<std::uint16_t>(e.to));
    }
    return t;
}

// `count` pets in one cycle (n evolves into n + 1, the last into the first)
// whose life stones keep their start-up defaults: every pet also reaches
// pet 1 by three stones.
inline std::unique_ptr<PetTable> cycleWithStones(int count) {
    auto t = makeStartupTable();
    t->PetCount = static_cast<std::int16_t>(count);
    for (int p = 1; p <= count; ++p) {
        t->setParamWord(p, condField(0, Cond::ShinkaPet),
                        static_cast<std::uint16_t>(p % count + 1));
    }
    return t;
}

} // namespace mokorin::test
