// The main window's two most frequent actions on a 500-pet file, with the
// repaint each asks for: stepping to the next pet (▼) and choosing a value in
// a list. Run the same file against another build of the editor to compare
// (bench/README.md); both numbers come from one process each, one after the
// other, on the same machine. The goals are checked after the table
// (bench_goals.h).

#include "bench/bench_goals.h"
#include "data/pet_table.h"
#include "ui/main_window.h"
#include "ui/toolkit/select_list.h"
#include "ui/user_dialogs.h"

#if __has_include("ui/pet_overview_window.h")
#include "ui/pet_overview_window.h"
#endif
#if __has_include("ui/frame_painter.h")
#include "ui/frame_painter.h"
#include <QMouseEvent>
#endif
#if __has_include("doc/pet_document.h")
#include "doc/pet_document.h"
#define MKC_HAS_DOCUMENT 1
#else
#include "data/module1.h"
#endif

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <random>

using namespace mokorin;

namespace {

class NoDialogs : public ui::UserDialogs {
  public:
    std::optional<QString> openFile(QWidget*, int) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, int, const QString&) override { return std::nullopt; }
    void showError(QWidget*, const QString&) override {}
#ifdef MKC_HAS_DOCUMENT
    std::optional<QString> savePicture(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> askPetNumber(QWidget*, const QString&, int, int) override {
        return std::nullopt;
    }
#endif
};

// 500 pets with varied values and frames, shown in a window on screen.
struct Fixture {
    Fixture() {
        auto table = std::make_unique<PetTable>();
        InitPets(*table);
        table->PetCount = MaxPet;
        table->CurPet = 1;
        std::mt19937 rng(7);
        for (int p = 1; p <= MaxPet; ++p) {
            table->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
            for (int f = Field::Weight; f <= Field::Nouryoku; ++f) {
                table->setParamByte(p, f, static_cast<std::uint8_t>(rng() % 10));
            }
            for (auto& b : table->PetImage[static_cast<std::size_t>(p)]) {
                b = static_cast<std::uint8_t>(rng());
            }
        }
#ifdef MKC_HAS_DOCUMENT
        window = std::make_unique<ui::Form1>(doc, dialogs);
        doc.replaceTable(*table, {});
#else
        window = std::make_unique<ui::Form1>(doc, dialogs);
        doc.pets = *table;
        window->RebuildPetLists();
        window->makeFirstPetCurrent();
#endif
        window->show();
        QApplication::processEvents();
    }
#ifdef MKC_HAS_DOCUMENT
    PetDocument doc;
#else
    Module1 doc;
#endif
    NoDialogs dialogs;
    std::unique_ptr<ui::Form1> window;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void PetStep(benchmark::State& state) {
    Fixture& f = fixture();
    auto* up = f.window->findChild<QPushButton*>(QStringLiteral("Command4"));
    auto* down = f.window->findChild<QPushButton*>(QStringLiteral("Command5"));
    int n = 0;
    for (auto _ : state) {
        // Down through the file and back up, one step at a time.
        ((n++ / (MaxPet - 1)) % 2 == 0 ? down : up)->click();
        QApplication::processEvents();
    }
}
BENCHMARK(PetStep)->Unit(benchmark::kMicrosecond);

void ListChoice(benchmark::State& state) {
    Fixture& f = fixture();
    auto* weight = f.window->findChild<ui::SelectList*>(QStringLiteral("Combo_Weight"));
    int n = 0;
    for (auto _ : state) {
        weight->select(20 + (n++ % 2));
        QApplication::processEvents();
    }
}
BENCHMARK(ListChoice)->Unit(benchmark::kMicrosecond);

#if __has_include("ui/frame_painter.h")
// One mouse move of a pen stroke on a 512 x 512 painter grid, handled and
// painted (goal: at most 1 ms), beside a plain repaint of the same grid.
struct PainterFixture {
    PainterFixture() {
        painter = new ui::FramePainter(*fixture().window, fixture().doc, 0, [] {});
        painter->show();
        painter->grid()->setFixedSize(512, 512);
        QApplication::processEvents();
    }
    ui::FramePainter* painter;
};

PainterFixture& painterFixture() {
    static PainterFixture f;
    return f;
}

void PainterStrokeMove(benchmark::State& state) {
    ui::PaintGrid* grid = painterFixture().painter->grid();
    const auto send = [grid](QEvent::Type type, QPointF at) {
        QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid, &event);
    };
    send(QEvent::MouseButtonPress, {8, 8});
    int n = 0;
    for (auto _ : state) {
        // Across the grid and back, a dot and more per move.
        const int step = n++ % 30;
        const double x = 8 + 32 * (step < 15 ? step : 30 - step) + 5;
        send(QEvent::MouseMove, {x, 8 + 17.0 * (n % 29)});
        grid->repaint();
    }
    send(QEvent::MouseButtonRelease, {8, 8});
}
BENCHMARK(PainterStrokeMove)->Unit(benchmark::kMicrosecond);

void PainterRepaint(benchmark::State& state) {
    ui::PaintGrid* grid = painterFixture().painter->grid();
    for (auto _ : state) {
        grid->repaint();
    }
}
BENCHMARK(PainterRepaint)->Unit(benchmark::kMicrosecond);
#endif

#if __has_include("ui/pet_overview_window.h")
// ペット一覧 of 500 pets: opened and painted (goal: at most 100 ms), and
// following one frame edit with its repaint (goal: at most 2 ms).
void OverviewOpen(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto* overview = ui::PetOverviewWindow::showSingle(f.doc, *f.window);
        overview->resize(800, 600);
        overview->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        delete overview;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OverviewOpen)->Unit(benchmark::kMillisecond);

void OverviewFollowsAnEdit(benchmark::State& state) {
    Fixture& f = fixture();
    auto* overview = ui::PetOverviewWindow::showSingle(f.doc, *f.window);
    overview->resize(800, 600);
    QApplication::processEvents();
    const int pet = f.doc.currentPet();
    FrameData frame = frameOf(f.doc.pets().PetImage[static_cast<std::size_t>(pet)], 0);
    for (auto _ : state) {
        invertFrame(frame);
        f.doc.setFrame(pet, 0, frame, QStringLiteral("bench"));
        QApplication::processEvents();
    }
    delete overview;
}
BENCHMARK(OverviewFollowsAnEdit)->Unit(benchmark::kMicrosecond);
#endif

#ifdef MKC_HAS_DOCUMENT
// Heap bytes held by 10,000 undo steps of list choices (goal: below 10 MB),
// beside the bytes of the table they edit.
void UndoHistoryMemory(benchmark::State& state) {
    for (auto _ : state) {
        PetDocument doc;
        doc.setPetCount(MaxPet, QStringLiteral("count"));
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 10000; ++i) {
            doc.setParamByte(1 + i % MaxPet, Field::Weight, static_cast<std::uint8_t>(1 + i % 200),
                             QStringLiteral("体重"));
        }
        const std::size_t used = mallinfo2().uordblks - before;
        state.counters["MB_for_10000_steps"] = static_cast<double>(used) / 1e6;
        state.counters["bytes_per_step"] = static_cast<double>(used) / 10000;
        state.counters["table_MB"] = static_cast<double>(sizeof(PetTable)) / 1e6;
    }
}
BENCHMARK(UndoHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    goals.timeAtMost("PainterStrokeMove", "PainterRepaint", 1000);
    goals.timeAtMost("OverviewOpen", nullptr, 100000);
    goals.timeAtMost("OverviewFollowsAnEdit", nullptr, 2000);
    goals.counterAtMost("UndoHistoryMemory", "MB_for_10000_steps", "MB", 10);
}

} // namespace mokorin::bench
