// Whole pets pasted from the clipboard, as another editor copied them:
// - PastePetsOver500: 500 pets, their references to one another remapped,
//   pasted over a 500-pet file from pet 1 through the 編集 menu (the
//   clipboard read and decoded, the question answered, the overwrite
//   confirmed), with the main window, ペット一覧 and パラメータ一覧
//   following and repainting (goal: at most 50 ms).

#include "bench/bench_goals.h"
#include "data/pet_merge.h"
#include "data/pet_table.h"
#include "document/pet_document.h"
#include "io/pet_clip.h"
#include "ui/main_window.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace mokorin;

namespace {

// Every question answered: over the current pet, references remapped.
class PasteDialogs : public ui::UserDialogs {
  public:
    std::optional<QString> openFile(QWidget*, int) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, int, const QString&) override { return std::nullopt; }
    void showError(QWidget*, const QString&) override { ++errors; }
    std::optional<QString> savePicture(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<ui::GifChoice> askGifExport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> askPetNumber(QWidget*, const QString&, int, int) override {
        return std::nullopt;
    }
    std::optional<int> chooseEntry(QWidget*, const QString&, const QString&, const QStringList&,
                                   int) override {
        return std::nullopt;
    }
    std::optional<ui::PetPasteChoice> askPetPaste(QWidget*, int, int, int) override {
        return ui::PetPasteChoice{.append = false, .refs = RefChoice::Remap};
    }
    ui::SaveChoice askSaveChanges(QWidget*, const QString&) override {
        return ui::SaveChoice::Discard;
    }
    bool askDiscardDrawing(QWidget*) override { return false; }
    ui::RecoveryChoice askRestore(QWidget*, const QString&, const QDateTime&) override {
        return ui::RecoveryChoice::Later;
    }
    int errors = 0;
};

// 500 pets with varied values, frames and references to one another.
std::unique_ptr<PetTable> fullTable(unsigned seed) {
    auto table = makeStartupTable();
    table->PetCount = MaxPet;
    std::mt19937 rng(seed);
    for (int p = 1; p <= MaxPet; ++p) {
        table->setParamWord(p, Field::PetNo, static_cast<std::uint16_t>(p));
        for (int f = Field::Weight; f <= Field::Nouryoku; ++f) {
            table->setParamByte(p, f, static_cast<std::uint8_t>(rng() % 10));
        }
        for (int k = 0; k < ConditionCount; ++k) {
            table->setParamWord(p, condField(k, Cond::ShinkaPet),
                                static_cast<std::uint16_t>(rng() % MaxPet + 1));
        }
        for (auto& b : table->PetImage[static_cast<std::size_t>(p)]) {
            b = static_cast<std::uint8_t>(rng());
        }
    }
    return table;
}

QByteArray carriedFrom(unsigned seed) {
    std::vector<int> pets(MaxPet);
    std::iota(pets.begin(), pets.end(), 1);
    return encodePetClip(carryPets(*fullTable(seed), pets));
}

struct Fixture {
    Fixture() {
        window = std::make_unique<ui::Form1>(doc, dialogs);
        doc.replaceTable(*fullTable(7), {});
        window->show();
        overview = ui::PetOverviewWindow::showSingle(doc, *window);
        table = ui::ParameterTableWindow::showSingle(doc, dialogs, *window);
        QApplication::processEvents();
    }
    PetDocument doc;
    PasteDialogs dialogs;
    std::unique_ptr<ui::Form1> window;
    ui::PetOverviewWindow* overview = nullptr;
    ui::ParameterTableWindow* table = nullptr;
};

Fixture& fixture() {
    // Never destroyed: at exit the application object is gone already.
    static auto* f = new Fixture;
    return *f;
}

void PastePetsOver500(benchmark::State& state) {
    Fixture& f = fixture();
    // Two clipboards in turn, so that every paste changes every pet.
    const std::array<QByteArray, 2> clips = {carriedFrom(11), carriedFrom(13)};
    std::size_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* mime = new QMimeData;
        mime->setData(PetClipMime, clips[turn]);
        turn ^= 1;
        QGuiApplication::clipboard()->setMimeData(mime);
        f.doc.history().clear(); // a step holds both tables' pets: keep memory flat
        QApplication::processEvents();
        state.ResumeTiming();
        f.window->mnuPastePets->trigger();
        QApplication::processEvents();
        f.window->repaint();
        f.overview->repaint();
        f.table->repaint();
        QApplication::processEvents();
    }
    state.counters["errors"] = f.dialogs.errors;
    // 1: the last paste made its step (the history is emptied before each).
    state.counters["steps"] = f.doc.history().count();
}
BENCHMARK(PastePetsOver500)->Unit(benchmark::kMillisecond);

} // namespace

namespace mokorin::bench {

void checkGoals(Goals& goals) {
    goals.timeAtMost("PastePetsOver500", nullptr, 50000);
}

} // namespace mokorin::bench
