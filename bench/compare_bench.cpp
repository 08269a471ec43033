// Two 500-pet files compared, every other pet differing in a field or a dot:
// - CompareClassify: every pet classified (data/pet_compare.h);
// - CompareListModel: the compare window's list model built over them and
//   every cell it holds read, pictures included, as a view asking for all
//   500 rows would (goal: at most 50 ms).

#include "bench/bench_goals.h"
#include "data/frame_pixels.h"
#include "data/pet_compare.h"
#include "ui/compare/compare_model.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mokorin;

namespace {

struct Files {
    Files() : here(makeStartupTable()) {
        here->PetCount = MaxPet;
        for (int p = 1; p <= MaxPet; ++p) {
            here->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p % 100));
            for (int slot = 0; slot < FrameCount; ++slot) {
                setFramePixel(here->PetImage[static_cast<std::size_t>(p)], slot, p % 16, slot,
                              true);
            }
        }
        there = std::make_unique<PetTable>(*here);
        for (int p = 1; p <= MaxPet; p += 2) {
            if (p % 4 == 1) {
                there->setParamByte(p, Field::Jumyo, 5);
            } else {
                setFramePixel(there->PetImage[static_cast<std::size_t>(p)], 8, 15, 15, true);
            }
        }
    }
    std::unique_ptr<PetTable> here;
    std::unique_ptr<PetTable> there;
};

const Files& files() {
    static const Files f;
    return f;
}

void CompareClassify(benchmark::State& state) {
    const Files& f = files();
    for (auto _ : state) {
        const std::vector<PetMatch> matches = comparePets(*f.here, *f.there);
        benchmark::DoNotOptimize(matches.data());
    }
}
BENCHMARK(CompareClassify)->Unit(benchmark::kMicrosecond);

void CompareListModel(benchmark::State& state) {
    const Files& f = files();
    for (auto _ : state) {
        ui::CompareModel model(*f.here, *f.there);
        qint64 seen = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            seen += model.data(model.index(row, ui::CompareModel::Number), Qt::DisplayRole).toInt();
            seen += model.data(model.index(row, ui::CompareModel::Match), Qt::DisplayRole)
                        .toString()
                        .size();
            for (const int column : {ui::CompareModel::Here, ui::CompareModel::There}) {
                seen += model.data(model.index(row, column), Qt::DecorationRole)
                            .value<QImage>()
                            .width();
            }
        }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(CompareListModel)->Unit(benchmark::kMillisecond);

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    goals.timeAtMost("CompareListModel", "CompareClassify", 50000);
}

} // namespace mokorin::bench
