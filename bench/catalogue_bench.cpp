// The catalogue of a full file: 500 pets, every frame full of dots, each pet
// evolving into the next two with conditions and a life stone:
// - CatalogueHtml500: the HTML with the default fields (goal: at most 1 s);
// - CatalogueHtml500Animations: the same with the six GIFs a pet;
// - CataloguePdf500: the PDF (goal: at most 3 s).
// Each reports the process's peak memory so far (PeakMB; goal: below 200 MB).

#include "bench/bench_goals.h"
#include "data/field_map.h"
#include "data/frame_pixels.h"
#include "frames/catalogue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <sys/resource.h>

using namespace mokorin;

namespace {

const PetTable& fullFile() {
    static const std::unique_ptr<PetTable> table = [] {
        auto t = makeStartupTable();
        t->PetCount = MaxPet;
        std::mt19937 rng(7);
        const auto set = [&](int pet, const char* name, int value) {
            setFieldValue(*t, pet, *petFieldNamed(name), value);
        };
        for (int p = 1; p <= MaxPet; ++p) {
            for (int slot = 0; slot < FrameCount; ++slot) {
                for (int y = 0; y < FrameSide; ++y) {
                    for (int x = 0; x < FrameSide; ++x) {
                        setFramePixel(t->PetImage[static_cast<std::size_t>(p)], slot, x, y,
                                      rng() % 2 == 0);
                    }
                }
            }
            set(p, "Weight", static_cast<int>(rng() % 100));
            set(p, "ShinkaCond.1.ShinkaPet", p % MaxPet + 1);
            set(p, "ShinkaCond.1.Chinou", 50);
            set(p, "ShinkaCond.1.CondFlags.Chinou", 1);
            set(p, "ShinkaCond.2.ShinkaPet", (p + 1) % MaxPet + 1);
            set(p, "ShinkaCond.2.WeightMin", 10);
            set(p, "ShinkaCond.2.WeightMax", 40);
            set(p, "ShinkaCond.2.CondFlags.Weight", 1);
            set(p, "LSShinka.2", (p + 7) % MaxPet + 1);
            set(p, "LSUse.2", p % 30 + 1);
        }
        return t;
    }();
    return *table;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void run(benchmark::State& state, bool pdf, bool animations) {
    const PetTable& table = fullFile();
    CatalogueChoice choice = defaultCatalogueChoice(table);
    choice.animations = animations;
    choice.title = QStringLiteral("bench.MKC");
    std::size_t size = 0;
    for (auto _ : state) {
        const Result<QByteArray> bytes =
            pdf ? cataloguePdf(table, choice) : catalogueHtml(table, choice);
        if (!bytes) {
            state.SkipWithError("the catalogue failed");
            return;
        }
        size = static_cast<std::size_t>(bytes->size());
        benchmark::DoNotOptimize(bytes->constData());
    }
    state.counters["KB"] = static_cast<double>(size) / 1024.0;
    state.counters["PeakMB"] = peakMegabytes();
}

void CatalogueHtml500(benchmark::State& state) {
    run(state, false, false);
}
BENCHMARK(CatalogueHtml500)->Unit(benchmark::kMillisecond)->Repetitions(3);

void CatalogueHtml500Animations(benchmark::State& state) {
    run(state, false, true);
}
BENCHMARK(CatalogueHtml500Animations)->Unit(benchmark::kMillisecond)->Repetitions(3);

void CataloguePdf500(benchmark::State& state) {
    run(state, true, false);
}
BENCHMARK(CataloguePdf500)->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

void mokorin::bench::checkGoals(Goals& goals) {
    goals.timeAtMost("CatalogueHtml500", nullptr, 1e6);
    goals.timeAtMost("CatalogueHtml500Animations", nullptr, 1e6);
    goals.timeAtMost("CataloguePdf500", nullptr, 3e6);
    for (const char* name : {"CatalogueHtml500", "CatalogueHtml500Animations", "CataloguePdf500"}) {
        goals.counterAtMost(name, "PeakMB", "MB", 200);
    }
}
