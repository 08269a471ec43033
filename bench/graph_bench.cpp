// The evolution graph of the largest family of a 500-pet file, laid out by
// Graphviz and built into a scene, as the window does when it opens or the
// family changes (goal: at most 200 ms). Shapes of family: a chain where
// every pet evolves into the next (500 ranks), a tree where every pet
// evolves into three (six ranks, up to 243 pets wide), and a new document's
// defaults; and the whole file when no pet evolves.

#include "bench/bench_goals.h"
#include "data/pet_graph.h"
#include "ui/evolution_graph_scene.h"

#include <QApplication>
#include <QGraphicsScene>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

using namespace mokorin;

namespace {

std::unique_ptr<PetTable> emptyFile() {
    auto t = makeStartupTable();
    t->PetCount = MaxPet;
    for (int p = 0; p <= MaxPet; ++p) {
        for (int k = 0; k < LifeStoneSlots; ++k) {
            t->setParamWord(p, lsShinkaField(k), 0);
        }
        // A few dots each, so that the pictures are not all alike.
        t->PetImage[static_cast<std::size_t>(p)][4 + p % 32] = static_cast<std::uint8_t>(p);
    }
    return t;
}

std::unique_ptr<PetTable> chain() {
    auto t = emptyFile();
    for (int p = 1; p < MaxPet; ++p) {
        t->setParamWord(p, condField(0, Cond::ShinkaPet), static_cast<std::uint16_t>(p + 1));
    }
    return t;
}

// Pet p evolves into 3p - 1, 3p and 3p + 1: every pet but 1 has one parent.
std::unique_ptr<PetTable> tree() {
    auto t = emptyFile();
    for (int p = 1; p <= MaxPet; ++p) {
        for (int k = 0; k < ConditionCount; ++k) {
            const int child = 3 * p - 1 + k;
            if (child <= MaxPet) {
                t->setParamWord(p, condField(k, Cond::ShinkaPet),
                                static_cast<std::uint16_t>(child));
            }
        }
    }
    return t;
}

void drawFamily(benchmark::State& state, const PetTable& table) {
    for (auto _ : state) {
        QGraphicsScene scene;
        const ui::EvolutionGraph graph = ui::evolutionGraphOf(table, familyOf(table, 1));
        const bool drawn = ui::drawEvolutionGraph(scene, table, graph, 1, false);
        if (!drawn) {
            state.SkipWithError("Graphviz could not lay the graph out");
            break;
        }
        benchmark::DoNotOptimize(scene.items().size());
    }
}

void Chain500(benchmark::State& state) {
    static const auto table = chain();
    drawFamily(state, *table);
}
BENCHMARK(Chain500)->Unit(benchmark::kMillisecond);

void Tree500(benchmark::State& state) {
    static const auto table = tree();
    drawFamily(state, *table);
}
BENCHMARK(Tree500)->Unit(benchmark::kMillisecond);

// A file as a new document starts it, with 500 pets: every pet evolves into
// pet 1 by each of its three life stones (500 arrows into one pet, three
// stones on each).
void StartupStones500(benchmark::State& state) {
    static const auto table = [] {
        auto t = makeStartupTable();
        t->PetCount = MaxPet;
        return t;
    }();
    drawFamily(state, *table);
}
BENCHMARK(StartupStones500)->Unit(benchmark::kMillisecond);

// "ファイル全体" of 500 pets that evolve into nothing: 500 families of one,
// arranged in rows.
void WholeFileSingles500(benchmark::State& state) {
    static const auto table = emptyFile();
    std::vector<int> all(MaxPet);
    std::iota(all.begin(), all.end(), 1);
    for (auto _ : state) {
        QGraphicsScene scene;
        const ui::EvolutionGraph graph = ui::evolutionGraphOf(*table, all);
        benchmark::DoNotOptimize(ui::drawEvolutionGraph(scene, *table, graph, 1, true));
    }
}
BENCHMARK(WholeFileSingles500)->Unit(benchmark::kMillisecond);

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    for (const char* name : {"Chain500", "Tree500", "StartupStones500", "WholeFileSingles500"}) {
        goals.timeAtMost(name, nullptr, 200000);
    }
}

} // namespace mokorin::bench
