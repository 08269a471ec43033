// The main window's two most frequent actions on a 500-pet file, with the
// repaint each asks for: stepping to the next pet (▼) and choosing a value in
// a list; a walk through the whole file; refilling the pet-number lists and
// opening the file, each beside a baseline of the same run. Run the same file
// against another build of the editor to compare (bench/README.md); both
// numbers come from one process each, one after the other, on the same
// machine. The goals are checked after the table (bench_goals.h).

#include "bench/bench_goals.h"
#include "data/chara_file.h"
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
#include <functional>
#endif
// The document's folder was doc/ in earlier versions.
#if __has_include("document/pet_document.h")
#include "document/pet_document.h"
#define MKC_HAS_DOCUMENT 1
#elif __has_include("doc/pet_document.h")
#include "doc/pet_document.h"
#define MKC_HAS_DOCUMENT 1
#endif
#if __has_include("ui/parameter_table_window.h")
#include "ui/parameter_columns.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"
#include <QClipboard>
#include <QTableView>
#define MKC_HAS_TABLE
#endif
#if __has_include("document/recovery_keeper.h")
#include "document/recovery_keeper.h"
#include "io/file_io.h"
#define MKC_HAS_RECOVERY 1
#endif
#ifndef MKC_HAS_DOCUMENT
#include "data/module1.h"
#endif
#if __has_include("frames/anim_gif.h")
#define MKC_HAS_ANIM_GIF 1
#endif

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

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
#ifdef MKC_HAS_RECOVERY
    ui::SaveChoice askSaveChanges(QWidget*, const QString&) override {
        return ui::SaveChoice::Discard;
    }
    bool askDiscardDrawing(QWidget*) override {
        return false;
    }
    ui::RecoveryChoice askRestore(QWidget*, const QString&, const QDateTime&) override {
        return ui::RecoveryChoice::Later;
    }
#endif
#ifdef MKC_HAS_TABLE
    std::optional<int> chooseEntry(QWidget*, const QString&, const QString&, const QStringList&,
                                   int) override {
        return batchAnswer;
    }
    std::optional<int> batchAnswer;
#endif
#ifdef MKC_HAS_ANIM_GIF
    std::optional<ui::GifChoice> askGifExport(QWidget*, const QString&) override {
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
    // Never destroyed: at exit the application object is gone already, and
    // a window destroyed after it crashes.
    static auto* f = new Fixture;
    return *f;
}

void PetStep(benchmark::State& state) {
    Fixture& f = fixture();
    auto* up = f.window->findChild<QPushButton*>(QStringLiteral("Command4"));
    auto* down = f.window->findChild<QPushButton*>(QStringLiteral("Command5"));
    auto* number = f.window->findChild<ui::SelectList*>(QStringLiteral("Combo_Petnum"));
    // Down through the file and back up, one step at a time, turning at
    // either end: a repetition goes on from the pet the last one left, and
    // a click past the end would step nowhere.
    static bool goingDown = true;
    for (auto _ : state) {
        const int pet = number->selected() + 1;
        if (pet >= MaxPet) {
            goingDown = false;
        } else if (pet <= 1) {
            goingDown = true;
        }
        (goingDown ? down : up)->click();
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
#ifdef MKC_HAS_RECOVERY
        painter =
            new ui::FramePainter(*fixture().window, fixture().doc, fixture().dialogs, 0, [] {});
#else
        painter = new ui::FramePainter(*fixture().window, fixture().doc, 0, [] {});
#endif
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

// Another frame of the pet put on the grid, with the strip, the previews and
// the repaint (goal: at most 5 ms). Versions whose painter holds one frame
// skip it.
template <typename Painter> void switchFrames(benchmark::State& state, Painter* painter) {
    if constexpr (requires { painter->switchTo(1); }) {
        int slot = 1;
        for (auto _ : state) {
            slot = slot == 1 ? 2 : 1;
            painter->switchTo(slot);
            painter->repaint();
            QApplication::processEvents();
        }
    } else {
        state.SkipWithError("this painter shows one frame");
    }
}
void PainterSwitchFrame(benchmark::State& state) {
    switchFrames(state, painterFixture().painter);
}
BENCHMARK(PainterSwitchFrame)->Unit(benchmark::kMicrosecond);

// A stroke step on a painter as large as the screen, zoomed to 32 pixels a
// dot, with the repaint (goal: at most 1 ms); `prepare` chooses the tool.
template <typename Painter>
void strokeZoomed(benchmark::State& state, Painter* painter,
                  const std::function<void(ui::PaintGrid*)>& prepare = {}) {
    if constexpr (requires { painter->grid()->setZoom(32); }) {
        // Put back afterwards: a painter left over the main window would make
        // the later window benchmarks paint less than they should.
        const QRect before = painter->geometry();
        painter->grid()->setMinimumSize(0, 0);
        painter->grid()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        painter->showMaximized();
        painter->resize(1920, 1080);
        painter->grid()->setZoom(32);
        QApplication::processEvents();
        ui::PaintGrid* grid = painter->grid();
        const ui::PaintGrid::Tool tool = grid->tool();
        if (prepare) {
            prepare(grid);
        }
        const auto send = [grid](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, grid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(grid, &event);
        };
        send(QEvent::MouseButtonPress, {16, 16});
        int n = 0;
        for (auto _ : state) {
            const int step = n++ % 30;
            const double x = 16 + 32 * (step < 15 ? step : 30 - step);
            send(QEvent::MouseMove, {x, 16 + 32.0 * (n % 15)});
            grid->repaint();
        }
        send(QEvent::MouseButtonRelease, {16, 16});
        painter->undo();
        grid->setTool(tool);
        grid->setSymmetry({});
        painter->grid()->setZoom(0);
        painter->showNormal();
        painter->grid()->setFixedSize(512, 512);
        painter->setGeometry(before);
        QApplication::processEvents();
    } else {
        state.SkipWithError("this painter does not zoom");
    }
}
void PainterStrokeZoomed(benchmark::State& state) {
    strokeZoomed(state, painterFixture().painter);
}
BENCHMARK(PainterStrokeZoomed)->Unit(benchmark::kMicrosecond);

// The same with a filled ellipse mirrored both ways: each step draws the
// shape again from the frame as it was, four times (goal: at most 1 ms).
void PainterSymmetricEllipseZoomed(benchmark::State& state) {
    strokeZoomed(state, painterFixture().painter, [](ui::PaintGrid* grid) {
        grid->setTool(ui::PaintGrid::Tool::FilledEllipse);
        grid->setSymmetry({true, true, 15, 15});
    });
}
BENCHMARK(PainterSymmetricEllipseZoomed)->Unit(benchmark::kMicrosecond);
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

#ifdef MKC_HAS_TABLE
// パラメータ一覧 of 500 pets opened, laid out and painted (goal: at most 100 ms).
void TableOpen(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto* table = ui::ParameterTableWindow::showSingle(f.doc, f.dialogs, *f.window);
        table->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        delete table;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(TableOpen)->Unit(benchmark::kMillisecond);

int weightColumn() {
    const auto& columns = ui::parameterColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field->offset == Field::Weight && columns[i].field->bit == 0) {
            return ui::ParameterTableModel::FirstParam + static_cast<int>(i);
        }
    }
    return ui::ParameterTableModel::FirstParam;
}

// One column sorted, the other way each time, with the repaint (goal: at
// most 20 ms).
void TableSort(benchmark::State& state) {
    Fixture& f = fixture();
    auto* table = ui::ParameterTableWindow::showSingle(f.doc, f.dialogs, *f.window);
    QApplication::processEvents();
    const int column = weightColumn();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        table->view()->sortByColumn(column, down ? Qt::DescendingOrder : Qt::AscendingOrder);
        table->repaint();
        QApplication::processEvents();
    }
    delete table;
}
BENCHMARK(TableSort)->Unit(benchmark::kMillisecond);

// The weight of all 500 pets set as one step, with the main window, the
// overview and the table following and repainting (goal: at most 50 ms).
void TableBatchEdit(benchmark::State& state) {
    Fixture& f = fixture();
    auto* overview = ui::PetOverviewWindow::showSingle(f.doc, *f.window);
    auto* table = ui::ParameterTableWindow::showSingle(f.doc, f.dialogs, *f.window);
    QApplication::processEvents();
    table->view()->setCurrentIndex(table->proxy()->index(0, weightColumn()));
    table->view()->selectAll();
    int value = 0;
    for (auto _ : state) {
        value = value == 200 ? 201 : 200;
        f.dialogs.batchAnswer = value;
        table->setSelectedPets();
        f.window->repaint();
        overview->repaint();
        table->repaint();
        QApplication::processEvents();
    }
    f.dialogs.batchAnswer.reset();
    delete table;
    delete overview;
}
BENCHMARK(TableBatchEdit)->Unit(benchmark::kMillisecond);

// 500 rows of 40 cells (the number and 39 fields) pasted as one step, with
// the repaint (goal: at most 100 ms).
void TablePaste(benchmark::State& state) {
    Fixture& f = fixture();
    auto* table = ui::ParameterTableWindow::showSingle(f.doc, f.dialogs, *f.window);
    QApplication::processEvents();
    table->view()->setCurrentIndex(table->proxy()->index(0, weightColumn()));
    // Fields whose lists hold both 0 and 1, so that either text is good.
    QStringList header{QStringLiteral("番号")};
    for (const ui::ParamColumn& c : ui::parameterColumns()) {
        if (header.size() < 40 && inFieldRange(*c.field, 0, MaxPet) &&
            inFieldRange(*c.field, 1, MaxPet)) {
            header << c.caption;
        }
    }
    QString texts[2];
    for (int v = 0; v < 2; ++v) {
        texts[v] = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (int p = 1; p <= MaxPet; ++p) {
            texts[v] += QString::number(p);
            for (qsizetype c = 1; c < header.size(); ++c) {
                texts[v] += QLatin1Char('\t') + QString::number(v);
            }
            texts[v] += QLatin1Char('\n');
        }
    }
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        if (!table->pasteText(texts[which])) {
            state.SkipWithError("the benchmark's paste was refused");
            break;
        }
        table->repaint();
        QApplication::processEvents();
    }
    state.counters["cells"] = static_cast<double>(header.size() * MaxPet);
    delete table;
}
BENCHMARK(TablePaste)->Unit(benchmark::kMillisecond);
#endif

int currentPet(const Fixture& f) {
#ifdef MKC_HAS_DOCUMENT
    return f.doc.currentPet();
#else
    return f.doc.pets.CurPet;
#endif
}

// ▼ from pet 1 to pet 500, each step timed on its own with the repaint it
// asks for: the mean step (goal: at most 1 ms) and the worst (goal: at most
// 3 ms). One walk a repetition; its time is the sum of its steps.
void StepThroughFile(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    auto* down = f.window->findChild<QPushButton*>(QStringLiteral("Command5"));
    for (auto _ : state) {
        f.window->makeFirstPetCurrent();
        QApplication::processEvents();
        Clock::duration total{};
        Clock::duration worst{};
        for (int step = 1; step < MaxPet; ++step) {
            const Clock::time_point start = Clock::now();
            down->click();
            QApplication::processEvents();
            const Clock::duration took = Clock::now() - start;
            total += took;
            worst = std::max(worst, took);
        }
        if (currentPet(f) != MaxPet) {
            state.SkipWithError("the walk did not reach the last pet");
            break;
        }
        const double seconds = std::chrono::duration<double>(total).count();
        state.SetIterationTime(seconds);
        state.counters["step_mean_us"] = seconds * 1e6 / (MaxPet - 1);
        state.counters["step_worst_us"] = std::chrono::duration<double, std::micro>(worst).count();
    }
}
BENCHMARK(StepThroughFile)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The ten pet-number lists refilled for 500 pets, with the repaint (goal: at
// most 1 ms), beside building their 501 texts once.
void RebuildPetLists(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.window->RebuildPetLists();
        QApplication::processEvents();
    }
    // A refill leaves every list without a selection: show pet 1 again.
    f.window->makeFirstPetCurrent();
    QApplication::processEvents();
}
BENCHMARK(RebuildPetLists)->Unit(benchmark::kMicrosecond);

void PetNumberTexts(benchmark::State& state) {
    for (auto _ : state) {
        QStringList texts;
        texts.reserve(MaxPet + 1);
        for (int n = 0; n <= MaxPet; ++n) {
            texts.append(QLatin1Char(' ') + QString::number(n));
        }
        benchmark::DoNotOptimize(texts.constData());
    }
}
BENCHMARK(PetNumberTexts)->Unit(benchmark::kMicrosecond);

#ifdef MKC_HAS_DOCUMENT
// The fixture's 500 pets as a character file, in a folder of this run's.
struct SavedFile {
    SavedFile() {
        auto table = std::make_unique<PetTable>(fixture().doc.pets());
        bytes = EncodeCharaFile(*table);
        path = folder.filePath(QStringLiteral("500.MKC"));
        QFile file(path);
        const auto size = static_cast<qint64>(bytes.size());
        written = folder.isValid() && file.open(QIODevice::WriteOnly) &&
                  file.write(reinterpret_cast<const char*>(bytes.data()), size) == size &&
                  file.flush();
    }
    QTemporaryDir folder;
    QString path;
    std::vector<std::uint8_t> bytes;
    bool written = false;
};

SavedFile& savedFile() {
    static SavedFile file;
    return file;
}

// Away from pet 1, so that showing it again sets every control.
void leavePetOne(Fixture& f) {
    f.doc.setCurrentPet(2);
    QApplication::processEvents();
}

// Opening the 500-pet file: read, decoded, the window's lists refilled and
// pet 1 shown with its repaint (goal: at most twice the baseline below).
void OpenFile(benchmark::State& state) {
    Fixture& f = fixture();
    const SavedFile& file = savedFile();
    if (!file.written) {
        state.SkipWithError("could not write the file");
    }
    for (auto _ : state) {
        state.PauseTiming();
        leavePetOne(f);
        state.ResumeTiming();
        if (!f.doc.open(file.path)) {
            state.SkipWithError("the benchmark's own file was refused");
            break;
        }
        QApplication::processEvents();
    }
}
BENCHMARK(OpenFile)->Unit(benchmark::kMicrosecond);

// The baseline: the same bytes, already in memory, decoded, the pet-number
// lists refilled and pet 1 shown by one ShowPet() with its repaint: what an
// open cannot avoid doing.
void DecodeRefillAndShowPet(benchmark::State& state) {
    Fixture& f = fixture();
    const SavedFile& file = savedFile();
    auto table = std::make_unique<PetTable>(f.doc.pets());
    for (auto _ : state) {
        state.PauseTiming();
        leavePetOne(f);
        state.ResumeTiming();
        if (!DecodeCharaFile(file.bytes, *table)) {
            state.SkipWithError("the benchmark's own file was refused");
            break;
        }
        f.doc.unobserved().pets.CurPet = 1;
        f.window->RebuildPetLists();
        f.window->ShowPet();
        QApplication::processEvents();
    }
}
BENCHMARK(DecodeRefillAndShowPet)->Unit(benchmark::kMicrosecond);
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

#ifdef MKC_HAS_RECOVERY
// A modified 500-pet document with its recovery keeper, in a folder of its own.
struct RecoveryFixture {
    RecoveryFixture() : keeper(doc, folder.path()) {
        doc.replaceTable(fixture().doc.pets(), {});
        doc.setParamByte(1, Field::Weight, 99, QStringLiteral("体重"));
        keeper.setDelay(24 * 3600 * 1000); // written by the benchmark alone
        (void)keeper.start();
    }
    QTemporaryDir folder;
    PetDocument doc;
    RecoveryKeeper keeper;
};

// The part of a recovery write the interface thread waits for: the copy of
// the table handed to the keeper's worker (goal: at most 5 ms, aim 1 ms).
void RecoveryWriteOnInterfaceThread(benchmark::State& state) {
    RecoveryFixture f;
    for (auto _ : state) {
        f.keeper.writeNow();
        state.PauseTiming();
        f.keeper.waitForWrites();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(RecoveryWriteOnInterfaceThread)->Unit(benchmark::kMicrosecond);

// The baseline: the whole write done where it was asked for, the table
// encoded and saved atomically (synced to disk) as the worker does it.
void RecoveryWriteWhole(benchmark::State& state) {
    RecoveryFixture f;
    const QString path = f.keeper.path();
    for (auto _ : state) {
        if (!saveFileAtomically(path, encodeRecovery(f.doc.pets(), QString(), 0))) {
            state.SkipWithError("could not write the recovery file");
            break;
        }
    }
}
BENCHMARK(RecoveryWriteWhole)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    goals.timeAtMost("PainterStrokeMove", "PainterRepaint", 1000);
    goals.timeAtMost("OverviewOpen", nullptr, 100000);
    goals.timeAtMost("OverviewFollowsAnEdit", nullptr, 2000);
    goals.timeAtMost("PainterSwitchFrame", nullptr, 5000);
    goals.timeAtMost("PainterStrokeZoomed", nullptr, 1000);
    goals.timeAtMost("PainterSymmetricEllipseZoomed", "PainterStrokeZoomed", 1000);
    goals.timeAtMost("TableOpen", nullptr, 100000);
    goals.timeAtMost("TableSort", nullptr, 20000);
    goals.timeAtMost("TableBatchEdit", nullptr, 50000);
    goals.timeAtMost("TablePaste", nullptr, 100000);
    goals.counterAtMost("UndoHistoryMemory", "MB_for_10000_steps", "MB", 10);
    goals.timeAtMost("RebuildPetLists", "PetNumberTexts", 1000);
    goals.ratioAtMost("OpenFile", "DecodeRefillAndShowPet", 2);
    goals.counterAtMost("StepThroughFile", "step_mean_us", "us", 1000);
    goals.counterAtMost("StepThroughFile", "step_worst_us", "us", 3000);
    goals.timeAtMost("RecoveryWriteOnInterfaceThread", "RecoveryWriteWhole", 5000);
}

} // namespace mokorin::bench
