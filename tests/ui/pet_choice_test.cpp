// Choosing a pet anywhere reaches the document once: one notice that makes
// it current and, where it was not yet, writes its PetNo.

#include "main_window_fixture.h"

#include "support/notice_count.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"

#include <QApplication>
#include <QTableView>

using namespace mokorin;
using namespace mokorin::test;
using ui::ParameterTableModel;

// The ways run in order on one document, and each starts from the pet the one before it left: ▼
// goes from pet 1 to 2, ▲ from 2 back to 1. Moving a row of the list would change where those two
// lead.
TEST_F(MainWindowTest, ChoosingAPetAnywhereReachesTheDocumentOnce) {
    // PetNo 0 everywhere: every first visit writes one.
    open(makeFile(QStringLiteral("pets.MKC"), 12, [](PetTable& t) {
        for (int p = 1; p <= 12; ++p) {
            t.setParamWord(p, Field::PetNo, 0);
        }
    }));
    window->mnuOverview->trigger();
    ui::PetTiles* tiles = ui::PetOverviewWindow::current()->tiles();
    window->mnuParamTable->trigger();
    ui::ParameterTableWindow* table = ui::ParameterTableWindow::current();
    QTableView* view = table->view();
    QApplication::processEvents();
    // The table's rows come through a proxy, so a row is found by the number it shows, not as pet
    // - 1. No match gives an invalid index.
    const auto rowOf = [&](int pet) {
        for (int r = 0; r < table->proxy()->rowCount(); ++r) {
            const QModelIndex at = table->proxy()->index(r, ParameterTableModel::NumberColumn);
            if (at.data().toInt() == pet) {
                return at;
            }
        }
        return QModelIndex();
    };

    struct Way {
        const char* name;
        int pet; // where it leads
        std::function<void()> choose;
    };
    const Way ways[] = {
        {"▼", 2, [this] { click(QStringLiteral("Command5")); }},
        {"▲", 1, [this] { click(QStringLiteral("Command4")); }},
        {"overview", 7,
         [&] { QTest::mouseClick(tiles, Qt::LeftButton, {}, tiles->tileRect(7).center()); }},
        {"table", 9,
         [&] {
             // Moving the current row and pressing Return both fall inside the counted step, so
             // together they may cause one notice, not two.
             view->setFocus();
             view->setCurrentIndex(rowOf(9));
             QTest::keyClick(view, Qt::Key_Return);
         }},
        {"pet number list", 11, [this] { find("Combo_Petnum")->select(10); }},
        {"table, a pet seen before", 7,
         [&] {
             // Pet 7 got its PetNo from the overview click above, so this visit must write none.
             view->setCurrentIndex(rowOf(7));
             QTest::keyClick(view, Qt::Key_Return);
         }},
    };
    for (const Way& w : ways) {
        // Must be read before the choice, which itself writes PetNo; read afterwards, each pet
        // would count as seen.
        const bool seenBefore = pets().paramWord(w.pet, Field::PetNo) == w.pet;
        const NoticeCount count = countNotices(*doc, w.choose);
        EXPECT_EQ(doc->currentPet(), w.pet) << w.name;
        EXPECT_EQ(pets().paramWord(w.pet, Field::PetNo), w.pet) << w.name;
        EXPECT_EQ(count.notices, 1) << w.name;
        EXPECT_EQ(count.petNoWrites, seenBefore ? 0 : 1) << w.name;
    }
}
