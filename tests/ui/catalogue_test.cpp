// ファイル → カタログを書き出す as a user drives it: the pets offered from the
// lists, the file written off the interface thread with the writer's very
// bytes, and a cancel that leaves nothing.

#include "frames/catalogue.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTableView>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// Each test starts with a file of 12 pets open in the main window.
class CatalogueTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("pets.MKC"), 12));
    }
    // Runs one export through the menu and waits for its end. The answer is queued before the
    // action is triggered, and the spy is made before it too, so that the signal can't be missed.
    // The signal's first argument tells whether the file was written; a wait that times out also
    // gives false.
    bool exportCatalogue(const ui::CatalogueRequest& request) {
        dialogs.catalogueAnswers.push_back(request);
        QSignalSpy written(window.get(), &ui::Form1::catalogueWritten);
        window->findChild<QAction*>(QStringLiteral("mnuCatalogue"))->trigger();
        EXPECT_TRUE(written.wait(60000));
        return !written.isEmpty() && written.first().first().toBool();
    }
    // The title isn't part of the request: the export is expected to use the open file's name, so
    // a direct call of the writer needs the same title to give the same bytes.
    CatalogueChoice choiceOf(const ui::CatalogueRequest& request) const {
        CatalogueChoice choice = request.choice;
        choice.title = QStringLiteral("pets.MKC");
        return choice;
    }
};

} // namespace

TEST_F(CatalogueTest, WritesTheWritersBytesForTheChoiceInEitherForm) {
    for (const CatalogueFormat format : {CatalogueFormat::Html, CatalogueFormat::Pdf}) {
        ui::CatalogueRequest request;
        request.format = format;
        request.path = dir.filePath(format == CatalogueFormat::Html ? QStringLiteral("c.html")
                                                                    : QStringLiteral("c.pdf"));
        // Out of order on purpose of the comparison: a catalogue sorted by number would have other
        // bytes than the expected one.
        request.choice.pets = {3, 1, 7};
        request.choice.fields = defaultCatalogueFields();
        request.choice.scale = 3;
        ASSERT_TRUE(exportCatalogue(request));
        const Result<QByteArray> expected = format == CatalogueFormat::Html
                                                ? catalogueHtml(doc->pets(), choiceOf(request))
                                                : cataloguePdf(doc->pets(), choiceOf(request));
        ASSERT_TRUE(expected.ok());
        // Compared byte for byte, so two runs of a writer with the same choice must give identical
        // output, for PDF as well as HTML.
        EXPECT_EQ(readFile(request.path), *expected) << request.path.toStdString();
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(CatalogueTest, OffersTheTablesSelectionAndFilter) {
    auto* table = ui::ParameterTableWindow::showSingle(*doc, dialogs, *window);
    table->setFilterText(QStringLiteral("体重>=10"));
    QApplication::processEvents();
    // Rows here are those of the filtered view. The filter leaves pets 10, 11 and 12, so row 0 is
    // pet 10 and row 1 is pet 11.
    table->view()->selectRow(0);
    // Select without Clear adds the second row to the first; another selectRow() could replace it.
    table->view()->selectionModel()->select(
        table->proxy()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window->findChild<QAction*>(QStringLiteral("mnuCatalogue"))->trigger();
    ASSERT_EQ(dialogs.catalogueOffers.size(), 1u);
    const ui::CatalogueOffer& offer = dialogs.catalogueOffers[0];
    EXPECT_EQ(offer.petCount, 12);
    // The offer must hold pet numbers, not the view's rows 0 and 1.
    EXPECT_EQ(offer.selected, (std::vector<int>{10, 11}));
    EXPECT_EQ(offer.filtered, (std::vector<int>{10, 11, 12}));
    EXPECT_FALSE(offer.printing);
    table->close();
}

TEST_F(CatalogueTest, ACancelledRunLeavesNoFile) {
    // Takes the place of the 12 pets from SetUp. The run has to be long enough to be still going
    // when the cancel button is clicked.
    open(makeFile(QStringLiteral("many.MKC"), 500));
    ui::CatalogueRequest request;
    request.format = CatalogueFormat::Pdf;
    request.path = dir.filePath(QStringLiteral("many.pdf"));
    for (int p = 1; p <= 500; ++p) {
        request.choice.pets.push_back(p);
    }
    request.choice.fields = defaultCatalogueFields();
    dialogs.catalogueAnswers.push_back(request);
    QSignalSpy written(window.get(), &ui::Form1::catalogueWritten);
    window->findChild<QAction*>(QStringLiteral("mnuCatalogue"))->trigger();
    // Looked up as soon as the trigger returns, while the export is still under way.
    auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("CatalogueProgress"));
    ASSERT_TRUE(progress);
    // As the user does: its キャンセル button.
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("キャンセル"));
    cancel->click();
    // A cancelled run also ends with the signal, carrying false. Only after it does the missing
    // file prove anything, since until then the writer may still be at work.
    ASSERT_TRUE(written.wait(60000));
    EXPECT_FALSE(written.first().first().toBool());
    EXPECT_FALSE(QFile::exists(request.path));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << "a cancel is no failure";
}
