// ファイル → カタログを書き出す, 印刷 and 印刷プレビュー: the pets as a page
// to share or print. The file is written on a worker thread behind a
// progress dialog that can cancel it; printing paints the same pages.

#include "ui/main_window.h"

#include "document/pet_document.h"
#include "frames/catalogue_pages.h"
#include "io/error_text.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTableView>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace mokorin::ui {

// Adds the File menu's catalogue commands and carries them out, as a file or on paper. Each
// command asks through dialogs_.askCatalogue, primed by catalogueOffer, and catalogueChoice then
// puts the title on the answer. Export gives a worker thread its own copy of the pet table; a
// shared atomic flag carries a cancel to the worker, queued calls bring progress back, and the
// watcher's finished handler reports the result on the interface thread. Printing and preview stay
// on the interface thread and share one paint lambda over pages laid out once.
void Form1::addCatalogueActions(QMenu* mnuFile) {
    mnuCatalogue = mnuFile->addAction(QStringLiteral("カタログを書き出す(&L)..."));
    mnuPrint = mnuFile->addAction(QStringLiteral("印刷(&P)..."));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuPrintPreview = mnuFile->addAction(QStringLiteral("印刷プレビュー(&W)..."));
    mnuCatalogue->setObjectName(QStringLiteral("mnuCatalogue"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrintPreview->setObjectName(QStringLiteral("mnuPrintPreview"));
    connect(mnuCatalogue, &QAction::triggered, this, &Form1::exportCatalogue);
    connect(mnuPrint, &QAction::triggered, this, [this] { printCatalogue(false); });
    connect(mnuPrintPreview, &QAction::triggered, this, [this] { printCatalogue(true); });
}

// Selection and filter are passed separately, and only the printing flag differs between the two
// callers. A document without a data path gets a plain name instead of an empty one.
CatalogueOffer Form1::catalogueOffer(bool printing) const {
    CatalogueOffer offer;
    offer.petCount = doc_.pets().PetCount;
    offer.printing = printing;
    offer.initialName = QString::fromStdString(doc_.dataPath());
    if (offer.initialName.isEmpty()) {
        offer.initialName = QStringLiteral("pets");
    }
    offer.selected = petsToCopy(); // the table's selection, or the current pet
    // The filter of whichever list is open on this document, the table first.
    if (const ParameterTableWindow* table = ParameterTableWindow::current();
        table && &table->document() == &doc_) {
        offer.filtered = table->filteredPets();
    }
    if (const PetOverviewWindow* overview = PetOverviewWindow::current();
        offer.filtered.empty() && overview && &overview->document() == &doc_) {
        // Reached only while filtered is empty, so the table's filter wins over the overview's. A
        // table whose own list is empty also lets the overview answer.
        offer.filtered = overview->filteredPets();
    }
    return offer;
}

CatalogueChoice Form1::catalogueChoice(const CatalogueRequest& request) const {
    CatalogueChoice choice = request.choice;
    choice.title = catalogueTitle(QString::fromStdString(doc_.dataPath()));
    return choice;
}

void Form1::exportCatalogue() {
    const std::optional<CatalogueRequest> request =
        dialogs_.askCatalogue(this, catalogueOffer(false));
    if (!request) {
        return;
    }
    // The worker reads a copy: edits go on while it writes.
    auto table = std::make_shared<const PetTable>(doc_.pets());
    const CatalogueChoice choice = catalogueChoice(*request);
    const QString path = request->path;
    const CatalogueFormat format = request->format;

    // The maximum is the number of chosen pets: with 40 chosen, a done of 10 stands at a quarter.
    auto* progress = new QProgressDialog(QStringLiteral("カタログを書き出しています..."),
                                         QStringLiteral("キャンセル"), 0,
                                         static_cast<int>(choice.pets.size()), this);
    progress->setObjectName(QStringLiteral("CatalogueProgress"));
    progress->setWindowTitle(QStringLiteral("カタログを書き出す"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    // Left on, these two would reset and hide the dialog as soon as the value reached its maximum;
    // the finished handler closes it instead.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    makeRoomForCaption(*progress);
    // Atomic because the interface thread writes it and the worker reads it; shared so that it
    // lasts as long as either side still holds it.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    connect(progress, &QProgressDialog::canceled, progress, [cancelled] { *cancelled = true; });

    auto* watcher = new QFutureWatcher<Result<void>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, path] {
        const Result<void> done = watcher->result();
        // Closing a QProgressDialog emits canceled, so this sets the flag too. The worker has
        // ended and its result is already read, so nothing changes.
        progress->close();
        progress->deleteLater();
        watcher->deleteLater();
        // A cancel is the user's own wish and shows no error, but catalogueWritten still goes out,
        // with false.
        if (!done && done.error().kind != ErrorKind::Cancelled) {
            dialogs_.showError(this, saveFailedText(path, done.error()));
        }
        emit catalogueWritten(done.ok());
    });
    // Set only after finished is connected, so that even a worker that ends at once is reported.
    watcher->setFuture(QtConcurrent::run([=] {
        return saveCatalogue(path, format, *table, choice, [=](int done, int) {
            // Dropped by Qt if the dialog is gone by then.
            QMetaObject::invokeMethod(
                progress, [progress, done] { progress->setValue(done); }, Qt::QueuedConnection);
            // The flag is looked at only here, so a cancel takes effect at the next progress call,
            // not at once.
            return !*cancelled;
        });
    }));
}

void Form1::printCatalogue(bool preview) {
    const std::optional<CatalogueRequest> request =
        dialogs_.askCatalogue(this, catalogueOffer(true));
    if (!request) {
        return;
    }
    const CatalogueChoice choice = catalogueChoice(*request);
    if (const Result<void> fits = checkCatalogueChoice(doc_.pets(), choice); !fits) {
        dialogs_.showError(this, errorText(fits.error()));
        return;
    }
    // Qt's printer and its preview paint here, on the interface thread: the
    // pointer says that it is busy meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Laid out once and held by reference in paint, so pages must outlive both dialogs; the
    // preview may ask for painting several times.
    const CataloguePages pages(doc_.pets(), choice);
    QApplication::restoreOverrideCursor();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(CataloguePages::pageLayout());
    printer.setFullPage(true);
    const auto paint = [&pages](QPrinter* target) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QPainter painter(target);
        for (int page = 0; page < pages.pageCount(); ++page) {
            // The printer already starts on a first page, so three pages need newPage twice.
            if (page > 0) {
                target->newPage();
            }
            pages.paintPage(painter, page, target->paperRect(QPrinter::DevicePixel));
        }
        QApplication::restoreOverrideCursor();
    };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("CataloguePreview"));
        dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setMinMax(1, pages.pageCount());
    if (dialog.exec() == QDialog::Accepted) {
        paint(&printer);
    }
}

} // namespace mokorin::ui
