// The problems of a 500-pet file whose pets all evolve into one another, and
// a getting-up hour no list shows on every pet (500 warnings and more):
// - ProblemsWholeCheck: every rule over the whole file (goal: at most 20 ms);
// - ProblemsAfterAnEdit: one pet's weight changed and its problems found
//   again, as the document's model does after each edit (goal: at most 1 ms,
//   beside the whole check);
// - ProblemsAfterAReferenceEdit: an evolution target changed, which asks for
//   the whole file again (shown beside the whole check);
// - ProblemListOpen: 問題一覧 opened and painted (goal: at most 100 ms);
// - ProblemListFollowsAnEdit: the open list after one edit of a pet's hour,
//   its rows built again and the list painted, beside the same edit with the
//   list closed (goal: at most 8 ms, half a frame at 60 Hz: the tree view
//   lays out and paints its whole viewport again whenever a row comes or
//   goes, about 3.5 ms of this machine's 3.9; building the rows is 0.4).

#include "bench/bench_goals.h"
#include "data/field_map.h"
#include "data/pet_rules.h"
#include "document/pet_document.h"
#include "document/problem_model.h"
#include "ui/problem_list_window.h"

#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace mokorin;

namespace {

std::unique_ptr<PetTable> webWithProblems() {
    auto t = makeStartupTable();
    t->PetCount = MaxPet;
    for (int p = 1; p <= MaxPet; ++p) {
        for (int k = 0; k < 3; ++k) {
            t->setParamWord(p, condField(k, Cond::ShinkaPet),
                            static_cast<std::uint16_t>((p * (k + 2)) % MaxPet + 1));
            t->setParamWord(p, lsUseField(k), static_cast<std::uint16_t>((p + k) % MaxPet + 1));
            t->setParamWord(p, lsShinkaField(k),
                            static_cast<std::uint16_t>((p * (k + 5)) % MaxPet + 1));
        }
        t->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(p % 50));
        t->setParamByte(p, Field::GetupHour, 24);
        t->PetImage[static_cast<std::size_t>(p)][FrameHeaderBytes + 40] = 0x18;
    }
    return t;
}

struct Fixture {
    Fixture() : main(nullptr) {
        doc.replaceTable(*webWithProblems(), {});
        ProblemModel::of(doc).flush();
    }
    PetDocument doc;
    QWidget main;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void ProblemsWholeCheck(benchmark::State& state) {
    const PetTable& table = fixture().doc.pets();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<Problem> problems = checkFile(table);
        found = problems.size();
        benchmark::DoNotOptimize(problems.data());
    }
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(ProblemsWholeCheck)->Unit(benchmark::kMicrosecond);

// Each iteration edits `offset` of pet 250 and lets the model catch up.
void editAndFlush(benchmark::State& state, int offset, int a, int b) {
    Fixture& f = fixture();
    ProblemModel& model = ProblemModel::of(f.doc);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const auto value = static_cast<std::uint16_t>(flip ? a : b);
        if (petField(offset)->width == 2) {
            f.doc.setParamWord(250, offset, value, QStringLiteral("bench"));
        } else {
            f.doc.setParamByte(250, offset, static_cast<std::uint8_t>(value),
                               QStringLiteral("bench"));
        }
        model.flush();
    }
    state.counters["problems"] = static_cast<double>(model.problems().size());
}

void ProblemsAfterAnEdit(benchmark::State& state) {
    editAndFlush(state, Field::Weight, 10, 11);
}
BENCHMARK(ProblemsAfterAnEdit)->Unit(benchmark::kMicrosecond);

void ProblemsAfterAReferenceEdit(benchmark::State& state) {
    editAndFlush(state, condField(0, Cond::ShinkaPet), 12, 13);
}
BENCHMARK(ProblemsAfterAReferenceEdit)->Unit(benchmark::kMicrosecond);

void ProblemListOpen(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto* list = ui::ProblemListWindow::showSingle(f.doc, f.main);
        list->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(list->shownProblems().size());
        delete list;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(ProblemListOpen)->Unit(benchmark::kMillisecond);

// Each iteration mends pet 250's hour or breaks it again, and lets every
// window catch up.
void editHours(benchmark::State& state) {
    Fixture& f = fixture();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        f.doc.setParamByte(250, Field::GetupHour, flip ? 7 : 24, QStringLiteral("bench"));
        QApplication::processEvents();
    }
}

void ProblemListFollowsAnEdit(benchmark::State& state) {
    Fixture& f = fixture();
    auto* list = ui::ProblemListWindow::showSingle(f.doc, f.main);
    QApplication::processEvents();
    editHours(state);
    delete list;
}
BENCHMARK(ProblemListFollowsAnEdit)->Unit(benchmark::kMicrosecond);

// The same with the list closed: the edit and the model's re-check alone.
void ProblemEditWithoutList(benchmark::State& state) {
    editHours(state);
}
BENCHMARK(ProblemEditWithoutList)->Unit(benchmark::kMicrosecond);

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    goals.timeAtMost("ProblemsWholeCheck", nullptr, 20000);
    goals.timeAtMost("ProblemsAfterAnEdit", "ProblemsWholeCheck", 1000);
    goals.timeAtMost("ProblemsAfterAReferenceEdit", "ProblemsWholeCheck", 2000);
    goals.timeAtMost("ProblemListOpen", nullptr, 100000);
    goals.timeAtMost("ProblemListFollowsAnEdit", "ProblemEditWithoutList", 8000);
}

} // namespace mokorin::bench
