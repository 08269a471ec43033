// The compare window: its controls, following the document and the other
// file on disk.
#include "ui/compare/compare_window.h"

#include "document/document_change.h"
#include "document/pet_document.h"
#include "io/chara_file_io.h"
#include "io/error_text.h"
#include "ui/compare/compare_model.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"
#include "ui/user_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mokorin::ui {

namespace {

// Taken before a read, so that a change while it reads is not missed.
QFileInfo stampOf(const QString& path) {
    // QFileInfo looks the file up when first asked and then caches the answer. Without these two
    // calls that would happen in compareWith(), after the load, and a change made during the load
    // would count as already read.
    QFileInfo info(path);
    (void)info.lastModified(); // held from now on
    (void)info.size();
    return info;
}

} // namespace

// The file is read before any window is made or altered, so a failure shows its message over the
// main window, leaves a comparison already open as it was and returns null.
CompareWindow* CompareWindow::showSingle(PetDocument& doc, UserDialogs& dialogs, QWidget& main,
                                         const QString& path) {
    auto table = std::make_unique<PetTable>();
    const QFileInfo stamp = stampOf(path);
    if (const Result<void> read = LoadCharaFile(path, *table, FileKinds::RegularOnly); !read) {
        dialogs.showError(&main, QStringLiteral("ファイル「%1」を開けませんでした。\n%2")
                                     .arg(QFileInfo(path).fileName(), errorText(read.error())));
        return nullptr;
    }
    // Static, so the size passed to showSingleView() lives on from one call to the next.
    static QSize size(900, 600);
    CompareWindow* window =
        showSingleView(open_, &main, size, [&] { return new CompareWindow(doc, dialogs, main); });
    // The constructor leaves the other table empty; this call fills it and does the first rebuild.
    window->compareWith(path, std::move(table), stamp);
    return window;
}

CompareWindow* CompareWindow::current() {
    return open_.data();
}

// The order matters: other_ must exist before the model takes a reference to it, the model before
// build() connects to it, and the controls before the document's notices arrive, since
// onDocChange() updates them.
CompareWindow::CompareWindow(PetDocument& doc, UserDialogs& dialogs, QWidget& main)
    : QWidget(&main, Qt::Window), doc_(doc), dialogs_(dialogs),
      other_(std::make_unique<PetTable>()) {
    setObjectName(QStringLiteral("CompareWindow"));
    // Closing the window deletes it, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(japaneseFont());
    model_ = new CompareModel(doc_.pets(), *other_, this);
    watcher_ = new QFileSystemWatcher(this);
    // The flag tells onDiskChange() whether the watcher named the file itself or just its folder.
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { onDiskChange(true); });
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { onDiskChange(false); });
    build();
    connect(&doc_, &PetDocument::changed, this, &CompareWindow::onDocChange);
}

CompareWindow::~CompareWindow() = default;

void CompareWindow::build() {
    auto* layout = new QVBoxLayout(this);
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("file"));
    layout->addWidget(fileLabel_);

    reloadBar_ = new QFrame(this);
    reloadBar_->setObjectName(QStringLiteral("reloadBar"));
    static_cast<QFrame*>(reloadBar_)->setFrameShape(QFrame::StyledPanel);
    reloadBar_->setAutoFillBackground(true);
    // Background and text colour are set together; under a dark theme the theme's own light text
    // would be hard to read on the pale yellow.
    QPalette bar = reloadBar_->palette();
    bar.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC0));
    bar.setColor(QPalette::WindowText, Qt::black);
    reloadBar_->setPalette(bar);
    auto* barLayout = new QHBoxLayout(reloadBar_);
    reloadLabel_ = new QLabel(reloadBar_);
    reloadLabel_->setWordWrap(true);
    auto* reloadButton = new QPushButton(QStringLiteral("読み直す(&R)"), reloadBar_);
    reloadButton->setObjectName(QStringLiteral("reload"));
    // The result can be dropped here because reload() shows a failure in this same bar.
    connect(reloadButton, &QPushButton::clicked, this, [this] { (void)reload(); });
    barLayout->addWidget(reloadLabel_, 1);
    barLayout->addWidget(reloadButton);
    reloadBar_->hide();
    layout->addWidget(reloadBar_);

    auto* split = new QSplitter(this);
    split->addWidget(buildPetSide());
    split->addWidget(buildDetailSide());
    // Extra width goes to the detail side; the pet list keeps its own when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({260, 640});
    layout->addWidget(split, 1);
}

QWidget* CompareWindow::buildPetSide() {
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    onlyDifferences_ = new QCheckBox(QStringLiteral("違いだけを表示"), side);
    onlyDifferences_->setObjectName(QStringLiteral("onlyDifferences"));
    top->addWidget(onlyDifferences_);
    top->addStretch();
    counts_ = new QLabel(side);
    counts_->setObjectName(QStringLiteral("counts"));
    top->addWidget(counts_);
    layout->addLayout(top);

    pets_ = new QTableView(side);
    pets_->setObjectName(QStringLiteral("pets"));
    // Has to come before the selectionModel() connections below, as setting a model gives the view
    // a new selection model.
    pets_->setModel(model_);
    pets_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pets_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pets_->setIconSize(QSize(32, 32));
    pets_->verticalHeader()->hide();
    pets_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pets_->verticalHeader()->setDefaultSectionSize(36);
    pets_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pets_->setWordWrap(false);
    layout->addWidget(pets_, 1);

    auto* refRow = new QHBoxLayout;
    auto* refLabel = new QLabel(QStringLiteral("参照(&E):"), side);
    refs_ = new QComboBox(side);
    refs_->setObjectName(QStringLiteral("refs"));
    // Each entry carries its choice as data, which refChoice() casts back, so the entries can be
    // reordered or reworded freely.
    refs_->addItem(QStringLiteral("付け替える"), static_cast<int>(RefChoice::Remap));
    refs_->addItem(QStringLiteral("そのまま"), static_cast<int>(RefChoice::Keep));
    refs_->addItem(QStringLiteral("外す"), static_cast<int>(RefChoice::Clear));
    refs_->setToolTip(QStringLiteral("取り込むペットの進化先とライフストーンの参照"));
    refLabel->setBuddy(refs_);
    refRow->addWidget(refLabel);
    refRow->addWidget(refs_);
    refRow->addStretch();
    layout->addLayout(refRow);
    takePet_ = new QPushButton(QStringLiteral("このペットを取り込む(&P)"), side);
    takePet_->setObjectName(QStringLiteral("takePet"));
    takeSelected_ = new QPushButton(QStringLiteral("選んだペットをすべて取り込む(&A)"), side);
    takeSelected_->setObjectName(QStringLiteral("takeSelected"));
    layout->addWidget(takePet_);
    layout->addWidget(takeSelected_);

    connect(onlyDifferences_, &QCheckBox::toggled, model_, &CompareModel::setOnlyDifferences);
    connect(takePet_, &QPushButton::clicked, this, &CompareWindow::takePet);
    connect(takeSelected_, &QPushButton::clicked, this, &CompareWindow::takeSelectedPets);
    // A reset of the list loses its rows: the pets chosen and selected stay.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keptSelection_ = selectedPets(); });
    // Slots run in the order they were connected. The view's own handling of a reset, connected by
    // setModel() above, drops the selection first, and this one then puts it back from the pet
    // numbers.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        QItemSelection kept;
        for (const int pet : keptSelection_) {
            // A pet now filtered out or gone has no row and drops out of the selection.
            if (const int row = model_->rowOf(pet); row >= 0) {
                // The range spans all columns, because selectedRows() reports only rows selected
                // in full.
                kept.select(model_->index(row, 0),
                            model_->index(row, CompareModel::ColumnCount - 1));
            }
        }
        // NoUpdate moves the current row without touching the selection, which is set just after.
        // When the filter hides the chosen pet, chosenPet_ keeps its value and the detail side
        // still shows that pet.
        if (const int row = model_->rowOf(chosenPet_); row >= 0) {
            pets_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                     QItemSelectionModel::NoUpdate);
        }
        pets_->selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
        showCounts();
        showPet();
    });
    connect(pets_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                // An invalid index means there is no current row; chosenPet_ is then left alone.
                if (now.isValid()) {
                    chosenPet_ = model_->petAt(now.row());
                    showPet();
                }
            });
    connect(pets_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CompareWindow::updateActions);
    return side;
}

// Takes over a table already read. Its contents are copied into *other_ instead of swapping the
// pointer, because the model holds a reference to that very object.
void CompareWindow::compareWith(const QString& path, std::unique_ptr<PetTable> table,
                                const QFileInfo& stamp) {
    path_ = path;
    *other_ = *table;
    const QFileInfo info(path_);
    // The stamp comes from before the load, not from the fresh `info`, so that onDiskChange()
    // compares against the state the load started from.
    readStamp_ = stamp.lastModified();
    readSize_ = stamp.size();
    setWindowTitle(QStringLiteral("他のファイルと比較 - %1").arg(info.fileName()));
    fileLabel_->setText(QStringLiteral("あちら: %1").arg(info.fileName()));
    fileLabel_->setToolTip(QDir::toNativeSeparators(info.absoluteFilePath()));
    reloadBar_->hide();
    watch();
    // 0 is the value before the first comparison and after one with no pets. If there are still
    // none, showPet() sets it back to 0.
    if (chosenPet_ == 0) {
        chosenPet_ = 1;
    }
    // The reset this causes restores the selection and runs showCounts() and showPet(), so neither
    // is called here.
    model_->rebuild();
}

// Drops the old watches first, as the path may have changed. The emptiness tests are there because
// Qt prints a warning when asked to remove an empty list.
void CompareWindow::watch() {
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
    // The folder too: a save that renames a new file over the old one ends
    // the file's own watch.
    watcher_->addPath(QFileInfo(path_).absolutePath());
    // A missing file cannot be watched; the folder's watch reports when it comes back, and
    // onDiskChange() then adds it again.
    if (QFileInfo::exists(path_)) {
        watcher_->addPath(path_);
    }
}

// Offers a reload but never does one itself. A deleted file also brings up the bar, since the
// stamp test lets an event pass unnoticed only while the file exists.
void CompareWindow::onDiskChange(bool fileItself) {
    const QFileInfo info(path_);
    // Once the file has been replaced by a rename its watch is gone, so it is set again here for
    // the next change.
    if (info.exists() && !watcher_->files().contains(path_)) {
        watcher_->addPath(path_);
    }
    // The folder changes with any file in it: only a new stamp is this file's.
    if (!fileItself && info.exists() && info.lastModified() == readStamp_ &&
        info.size() == readSize_) {
        return;
    }
    reloadLabel_->setText(QStringLiteral("ファイルが変更されました。読み直しますか?"));
    reloadBar_->show();
}

// Reads into a new table, so a failed read leaves the present comparison untouched. The bar then
// stays with the error and its button, for another try.
bool CompareWindow::reload() {
    auto table = std::make_unique<PetTable>();
    const QFileInfo stamp = stampOf(path_);
    if (const Result<void> read = LoadCharaFile(path_, *table, FileKinds::RegularOnly); !read) {
        reloadLabel_->setText(
            QStringLiteral(
                "ファイル「%1」を読み直せませんでした。%2\n前に読んだ内容のまま比べています。")
                .arg(QFileInfo(path_).fileName(), errorText(read.error())));
        reloadBar_->show();
        return false;
    }
    compareWith(path_, std::move(table), stamp);
    return true;
}

QString CompareWindow::reloadText() const {
    return reloadLabel_->text();
}

// A change that reshapes the table has everything classified again, and the reset refreshes the
// rest of the window. Otherwise only parameter and frame changes matter, and they concern a single
// pet.
void CompareWindow::onDocChange(const DocumentChange& change) {
    if (change.reshapes()) {
        model_->rebuild();
        return;
    }
    if (!change.has(DocumentChange::Params) && !change.has(DocumentChange::Frames)) {
        return;
    }
    // Must come before showPet() and updateActions(), which both read the new match from the
    // model.
    model_->petChanged(change.pet);
    if (change.pet == chosenPet_) {
        showPet();
    } else {
        // Another pet's match still matters: it may be among the selected ones that decide whether
        // takeSelected_ is enabled.
        updateActions();
    }
}

void CompareWindow::showCounts() {
    counts_->setText(QStringLiteral("違う %1　こちらだけ %2　あちらだけ %3")
                         .arg(model_->count(PetMatch::Differs))
                         .arg(model_->count(PetMatch::OnlyHere))
                         .arg(model_->count(PetMatch::OnlyThere)));
}

// A pet hidden by the filter has no row to select but is still chosen and shown. showPet() is
// called outright because no row signal comes when the row is hidden or already current.
void CompareWindow::choosePet(int pet) {
    chosenPet_ = pet;
    if (const int row = model_->rowOf(pet); row >= 0) {
        pets_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    showPet();
}

std::vector<int> CompareWindow::selectedPets() const {
    std::vector<int> pets;
    for (const QModelIndex& index : pets_->selectionModel()->selectedRows()) {
        pets.push_back(model_->petAt(index.row()));
    }
    // The selection comes in no fixed order; takeSelectedPets() needs ascending numbers to find
    // its runs.
    std::sort(pets.begin(), pets.end());
    return pets;
}

RefChoice CompareWindow::refChoice() const {
    return static_cast<RefChoice>(refs_->currentData().toInt());
}

void CompareWindow::keyPressEvent(QKeyEvent* event) {
    // Escape counts only without modifiers. Closing also deletes the window, so nothing may touch
    // its members after this.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mokorin::ui
