// The evolution graph of the largest family of a 500-pet file, laid out by
// Graphviz and built into a scene, as the window does when it opens or the
// family changes (goal: at most 2 s, aim 0.5 s). Shapes of family: a chain where
// every pet evolves into the next (500 ranks), a tree where every pet
// evolves into three (six ranks, up to 243 pets wide), and a new document's
// defaults; and the whole file when no pet evolves. Then the shapes that
// once took Graphviz minutes: a cycle through
// every pet with the start-up stones (every pet also reaches pet 1), and a
// random file where every pet has three evolutions and three stones; and the
// window itself laying out the 300-pet cycle, with the longest time its
// event loop went unserved (goal: at most 100 ms).

#include "bench/bench_goals.h"
#include "data/pet_graph.h"
#include "document/pet_document.h"
#include "tests/support/evolution_tables.h"
#include "tests/support/stall_meter.h"
#include "ui/evolution_graph_scene.h"
#include "ui/evolution_graph_window.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QGraphicsScene>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace mokorin;
using mokorin::test::cycleWithStones;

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

void CycleStones(benchmark::State& state) {
    const auto table = cycleWithStones(static_cast<int>(state.range(0)));
    drawFamily(state, *table);
}
BENCHMARK(CycleStones)->Arg(100)->Arg(300)->Arg(500)->Unit(benchmark::kMillisecond);

// Every pet evolves into three random pets and has three random stones.
void Random500(benchmark::State& state) {
    static const auto table = [] {
        auto t = emptyFile();
        std::mt19937 rng(11);
        std::uniform_int_distribution<int> pet(1, MaxPet);
        for (int p = 1; p <= MaxPet; ++p) {
            for (int k = 0; k < 3; ++k) {
                t->setParamWord(p, condField(k, Cond::ShinkaPet),
                                static_cast<std::uint16_t>(pet(rng)));
                t->setParamWord(p, lsShinkaField(k), static_cast<std::uint16_t>(pet(rng)));
            }
        }
        return t;
    }();
    drawFamily(state, *table);
}
BENCHMARK(Random500)->Unit(benchmark::kMillisecond);

// The window opened on the 300-pet cycle: the time until its picture shows,
// and the longest the event loop went without serving a 1 ms timer.
void WindowCycleStones300(benchmark::State& state) {
    PetDocument doc;
    doc.replaceTable(*cycleWithStones(300), {});
    double worstStallMs = 0;
    for (auto _ : state) {
        test::StallMeter meter(1);
        ui::QtUserDialogs dialogs;
        ui::EvolutionGraphWindow window(doc, dialogs);
        window.show();
        meter.mark();
        meter.serveUntil([&] { return !window.isLayingOut(); });
        QCoreApplication::processEvents();
        worstStallMs = std::max(worstStallMs, static_cast<double>(meter.longestNs()) / 1e6);
    }
    state.counters["stall_ms"] = worstStallMs;
}
BENCHMARK(WindowCycleStones300)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    // The layout runs beside the window, so its time is how long a picture
    // takes to come, not how long the window waits.
    for (const char* name :
         {"Chain500", "Tree500", "StartupStones500", "WholeFileSingles500", "CycleStones/100",
          "CycleStones/300", "CycleStones/500", "Random500"}) {
        goals.timeAtMost(name, nullptr, 2000000);
    }
    goals.counterAtMost("WindowCycleStones300", "stall_ms", "ms", 100);
}

} // namespace mokorin::bench
