// Renders the main window offscreen, showing a sample pet with frames, and
// saves it as a PNG: the pictures in the README are made this way.
//   window-shot OUT.png            the main window
//   window-shot --painter OUT.png  the frame painter on that pet's 右向き,
//                                  over 左向き mirrored, left-right symmetry on
//   window-shot --overview OUT.png ペット一覧 of twelve such pets
//   window-shot --graph OUT.png    進化の系統図 of a small family of them
//   window-shot --large-graph OUT.png  a family of 100 of them, each pet
//                                  evolving into up to three, stones left out
//   window-shot --conditions OUT.png the conditions dialog of that pet
//   window-shot --table OUT.png    パラメータ一覧 of twelve pets, sorted by weight
// --dark before OUT.png shows them in a dark desktop palette. The platform
// is offscreen unless QT_QPA_PLATFORM names another.
#include "data/module1.h"
#include "document/pet_document.h"
#include "frames/frame_layout.h"
#include "ui/application_setup.h"
#include "ui/conditions_dialog.h"
#include "ui/evolution_graph_window.h"
#include "ui/frame_painter.h"
#include "ui/main_window.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

class NoDialogs : public mokorin::ui::UserDialogs {
  public:
    std::optional<QString> openFile(QWidget*, int) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, int, const QString&) override { return std::nullopt; }
    void showError(QWidget*, const QString&) override {}
    std::optional<QString> savePicture(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<mokorin::ui::GifChoice> askGifExport(QWidget*, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> askPetNumber(QWidget*, const QString&, int, int) override {
        return std::nullopt;
    }
    std::optional<int> chooseEntry(QWidget*, const QString&, const QString&, const QStringList&,
                                   int) override {
        return std::nullopt;
    }
    mokorin::ui::SaveChoice askSaveChanges(QWidget*, const QString&) override {
        return mokorin::ui::SaveChoice::Discard;
    }
    bool askDiscardDrawing(QWidget*) override { return false; }
    mokorin::ui::RecoveryChoice askRestore(QWidget*, const QString&, const QDateTime&) override {
        return mokorin::ui::RecoveryChoice::Later;
    }
};

// A round little pet, with the frames varying a little from slot to slot.
void drawSamplePet(mokorin::PetTable& t, int pet) {
    static const char* Art[16] = {
        "................", "................", ".....######.....", "...##......##...",
        "..#..........#..", ".#............#.", ".#..##....##..#.", ".#..##....##..#.",
        ".#............#.", ".#...#....#...#.", ".#....####....#.", "..#..........#..",
        "...##......##...", ".....######.....", "....#......#....", "................",
    };
    for (int s = 0; s < mokorin::FrameCount; ++s) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int sx = (s == 6) ? x + 1 : (s == 8) ? x - 1 : x;
                const bool eyesClosed = (s == 4 || s == 5) && (y == 6 || y == 7);
                const bool black = sx >= 0 && sx < 16 && Art[y][sx] == '#' && !eyesClosed;
                mokorin::setFramePixel(
                    t.PetImage[pet], s, x, y,
                    black || (eyesClosed && y == 7 && (x == 4 || x == 5 || x == 10 || x == 11)));
            }
        }
    }
}

// A dark desktop theme as a platform theme would set it, to look at the
// windows in dark colours.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), dim(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dim);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(150));
    p.setColor(QPalette::Dark, window.darker(200));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, dim);
    }
    return p;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> flags(argv + 1, argv + std::max(argc - 1, 1));
    const auto take = [&](std::string_view flag) {
        const auto at = std::find(flags.begin(), flags.end(), flag);
        if (at == flags.end()) {
            return false;
        }
        flags.erase(at);
        return true;
    };
    const bool dark = take("--dark");
    const bool painter = take("--painter");
    const bool overview = take("--overview");
    const bool largeGraph = take("--large-graph");
    const bool web = take("--web");
    const bool graph = take("--graph") || largeGraph || web;
    // For the graph: its conditions hidden, and the whole picture in sight.
    const bool noLabels = take("--no-labels");
    const bool fit = take("--fit");
    const bool conditions = take("--conditions");
    const bool paramTable = take("--table");
    if (argc < 2 || !flags.empty() || painter + overview + graph + conditions + paramTable > 1 ||
        largeGraph + web > 1 || ((noLabels || fit) && !graph)) {
        std::fprintf(stderr, "usage: window-shot [--dark] [--painter | --overview | --graph | "
                             "--large-graph | --web | --conditions | --table] [--no-labels] "
                             "[--fit] OUT.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    if (dark) {
        QApplication::setPalette(darkPalette());
    }
    NoDialogs dialogs;
    mokorin::PetDocument doc;
    mokorin::ui::Form1 window(doc, dialogs);
    // A sample pet arranged directly, then shown as a file's would be.
    auto table = std::make_unique<mokorin::PetTable>(doc.pets());
    mokorin::PetTable& t = *table;
    t.PetCount = 12;
    t.setParamByte(3, mokorin::Field::Weight, 24);
    t.setParamByte(3, mokorin::Field::GetupHour, 7);
    t.setParamByte(3, mokorin::Field::GetupMin, 30);
    t.setParamByte(3, mokorin::Field::SleepHour, 21);
    t.setParamByte(3, mokorin::Field::ShinkaYears, 3);
    t.setParamByte(3, mokorin::Field::Jumyo, 12);
    t.setParamByte(3, mokorin::Field::GetPlace, 0x29);
    t.setParamByte(3, mokorin::Field::Nouryoku, 1);
    t.setParamWord(3, mokorin::condField(0, mokorin::Cond::ShinkaPet), 4);
    t.setParamWord(3, mokorin::lsShinkaField(0), 7);
    drawSamplePet(t, 3);
    doc.replaceTable(t, {});
    doc.setCurrentPet(3);
    window.show();
    QApplication::processEvents();
    if (overview || graph || paramTable) {
        // Every pet a little different: the sample shifted along.
        auto all = std::make_unique<mokorin::PetTable>(doc.pets());
        const int pets = web ? 500 : largeGraph ? 100 : 12;
        all->PetCount = static_cast<std::int16_t>(pets);
        for (int p = 1; p <= pets; ++p) {
            all->PetImage[static_cast<std::size_t>(p)] = all->PetImage[3];
            for (int s = 0; s < mokorin::FrameCount; ++s) {
                mokorin::FrameData f =
                    mokorin::frameOf(all->PetImage[static_cast<std::size_t>(p)], s);
                mokorin::shiftFrame(f, (p % 5) - 2, (p % 3) - 1);
                if (p % 4 == 0) {
                    mokorin::mirrorLeftRight(f);
                }
                mokorin::putFrame(all->PetImage[static_cast<std::size_t>(p)], s, f);
            }
        }
        if (graph && !web) {
            // 1 → 2 → 3 by conditions, 3 → 4 and 3 → 5 by stones, 5 → 2 back.
            using namespace mokorin;
            for (int p = 1; p <= 12; ++p) {
                for (int k = 0; k < LifeStoneSlots; ++k) {
                    all->setParamWord(p, lsShinkaField(k),
                                      static_cast<std::uint16_t>(p > 5 ? p : 0));
                }
            }
            // Conditions that let every value pass, then a few real ones.
            for (int p = 1; p <= 5; ++p) {
                for (int k = 0; k < ConditionCount; ++k) {
                    all->setParamByte(p, condField(k, Cond::CondFlags), 0xFC);
                    all->setParamByte(p, condField(k, Cond::WeightMax), 255);
                    all->setParamByte(p, condField(k, Cond::OnakaMax), 255);
                }
            }
            all->setParamWord(1, condField(0, Cond::ShinkaPet), 2);
            all->setParamByte(1, condField(0, Cond::Chinou), 50);
            all->setParamByte(1, condField(0, Cond::WeightMin), 10);
            all->setParamByte(1, condField(0, Cond::WeightMax), 40);
            all->setParamWord(2, condField(0, Cond::ShinkaPet), 3);
            all->setParamByte(2, condField(0, Cond::Kigen), 80);
            all->setParamWord(3, lsShinkaField(0), 4);
            all->setParamWord(3, lsUseField(0), 2);
            all->setParamWord(3, lsShinkaField(1), 5);
            all->setParamWord(3, lsUseField(1), 7);
            all->setParamWord(5, condField(1, Cond::ShinkaPet), 2);
            all->setParamWord(4, condField(0, Cond::ShinkaPet), 15); // above the count
        }
        // Condition entry k of pet p into `child`: entry 0 by wisdom, 1 by
        // mood, 2 by a weight of at least `threshold`.
        const auto evolve = [&](int p, int k, int child, int threshold) {
            using namespace mokorin;
            all->setParamByte(p, condField(k, Cond::CondFlags), 0xFC);
            all->setParamByte(p, condField(k, Cond::WeightMax), 255);
            all->setParamByte(p, condField(k, Cond::OnakaMax), 255);
            const int field = k == 0 ? Cond::Chinou : k == 1 ? Cond::Kigen : Cond::WeightMin;
            all->setParamByte(p, condField(k, field), static_cast<std::uint8_t>(threshold));
            all->setParamWord(p, condField(k, Cond::ShinkaPet), static_cast<std::uint16_t>(child));
        };
        if (largeGraph) {
            // Pet p evolves into 3p - 1, 3p and 3p + 1.
            for (int p = 1; p <= pets; ++p) {
                for (int k = 0; k < mokorin::ConditionCount; ++k) {
                    const int child = 3 * p - 1 + k;
                    evolve(p, k, child <= pets ? child : 0, 10 + 20 * k);
                }
            }
        }
        if (web) {
            // Each pet evolves into three others far apart in number, so that
            // every pet leads to every other: by wisdom, mood or a weight.
            // The life stones keep their start-up defaults.
            using namespace mokorin;
            for (int p = 1; p <= pets; ++p) {
                for (int k = 0; k < LifeStoneSlots; ++k) {
                    all->setParamWord(p, lsUseField(k), StartupStone);
                    all->setParamWord(p, lsShinkaField(k), StartupStoneTarget);
                }
                for (int k = 0; k < ConditionCount; ++k) {
                    evolve(p, k, (p * 7 + k * 167 + 1) % pets + 1, 10 + (p * 13 + k * 29) % 80);
                }
            }
        }
        if (paramTable) {
            using namespace mokorin;
            for (int p = 1; p <= pets; ++p) {
                all->setParamByte(p, Field::Weight, static_cast<std::uint8_t>(8 + (p * 37) % 90));
                all->setParamByte(p, Field::Jumyo, static_cast<std::uint8_t>(10 + (p * 7) % 30));
                all->setParamByte(p, Field::GetupHour, static_cast<std::uint8_t>(6 + p % 4));
                all->setParamByte(p, Field::Nouryoku, static_cast<std::uint8_t>(p % 3));
                all->setParamByte(p, Field::GetPlace, static_cast<std::uint8_t>(1 << (p % 6)));
            }
            all->setParamByte(7, Field::GetupHour, 30); // a value no list shows, from a file
        }
        doc.replaceTable(*all, {});
        doc.setCurrentPet(3);
        if (paramTable) {
            auto* sheet = mokorin::ui::ParameterTableWindow::showSingle(doc, dialogs, window);
            sheet->resize(980, 470);
            sheet->view()->sortByColumn(mokorin::ui::ParameterTableModel::FirstParam,
                                        Qt::DescendingOrder);
            sheet->view()->setCurrentIndex(
                sheet->proxy()->index(2, mokorin::ui::ParameterTableModel::FirstParam));
            QApplication::processEvents();
            return sheet->grab().save(out) ? 0 : 1;
        }
        if (graph) {
            if (largeGraph || web) {
                doc.setCurrentPet(1);
            }
            auto* family = mokorin::ui::EvolutionGraphWindow::showSingle(doc, dialogs, &window);
            family->resize(largeGraph || web ? 900 : 640, largeGraph || web ? 640 : 520);
            if (!web) {
                family->stonesBox()->setChecked(!largeGraph);
            }
            family->labelsBox()->setChecked(!noLabels);
            while (family->isLayingOut()) {
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            QApplication::processEvents();
            if (fit) {
                family->fitAll();
                QApplication::processEvents();
            }
            return family->grab().save(out) ? 0 : 1;
        }
        auto* list = mokorin::ui::PetOverviewWindow::showSingle(doc, window);
        list->resize(560, 260);
        QApplication::processEvents();
        return list->grab().save(out) ? 0 : 1;
    }
    if (conditions) {
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        auto* dialog = window.findChild<mokorin::ui::Form2*>();
        QApplication::processEvents();
        return dialog && dialog->grab().save(out) ? 0 : 1;
    }
    if (!painter) {
        return window.grab().save(out) ? 0 : 1;
    }
    auto* dots = new mokorin::ui::FramePainter(window, doc, dialogs, 8, [] {});
    dots->load();
    dots->findChild<QComboBox*>(QStringLiteral("Underlay"))->setCurrentIndex(7); // 左向き
    dots->findChild<QCheckBox*>(QStringLiteral("UnderlayMirrored"))->setChecked(true);
    dots->findChild<QCheckBox*>(QStringLiteral("SymmetryLeftRight"))->setChecked(true);
    // Half drawn: the right half of 右向き cleared, to draw over the underlay.
    mokorin::FrameData f = dots->frame();
    mokorin::drawRect(f, 8, 0, 15, 15, false, true);
    dots->grid()->setFrame(f);
    QApplication::processEvents();
    return dots->grab().save(out) ? 0 : 1;
}
