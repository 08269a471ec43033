/*
 * Builds the main editor window and keeps its controls in step with the pet document. Construction
 * makes the menus, the controls and the two shared number lists, then fills the lists and makes
 * pet 1 current; only after that does the window listen to the document. From then on onDocChange
 * sorts each change by how much it touches: the whole table, the current pet, its parameters or
 * single frames. Moving to another pet goes through the pet number list, whose row is always meant
 * to be the current pet's number less one. Secondary windows disable this one and hand control
 * back through a callback.
 */
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "frames/frame_drawing.h"
#include "ui/about_window.h"
#include "ui/conditions_dialog.h"
#include "ui/num_text.h"
#include "ui/pet_count_dialog.h"
#include "ui/preview_window.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>
#include <QUndoStack>

#include <array>

namespace mokorin::ui {

namespace {

constexpr int ClientWidth = 8490;
constexpr int ClientHeight = 6330;

} // namespace

Form1::Form1(PetDocument& doc, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), doc_(doc), navigator_(doc), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    buildMenus();
    buildControls();
    setUpWindow(this, ProgramName, ClientWidth, ClientHeight);
    // Adds the menu bar's height on top of the size the window has after setUpWindow. The hint
    // depends on the menus, so buildMenus has to come first.
    resize(width(), height() + menuBar()->sizeHint().height());
    buildProblemCount();

    // Qt deletes child objects in the order they were added to their parent, which is why these
    // two are created after buildControls and not with the menus.
    petNumbers_ = new SharedEntries(this);
    petNumbersFromZero_ = new SharedEntries(this);
    Combo_Petnum->shareEntries(petNumbers_);
    // An evolution target may be 0, so these lists start at 0 and a row equals the stored number.
    // The lists sharing petNumbers_ start at 1, where pet 5 stands on row 4; showParams relies on
    // this difference.
    for (SelectList* list : Combo_ShinkaType) {
        list->shareEntries(petNumbersFromZero_);
    }
    for (SelectList* list : Combo_LSUse) {
        list->shareEntries(petNumbers_);
    }
    for (SelectList* list : Combo_LSShinka) {
        list->shareEntries(petNumbers_);
    }

    // Start-up: the document is new (one pet, every row's defaults).
    fillFixedLists();
    // The rows must exist before a pet can be selected, so the lists are filled before the first
    // pet is made current.
    RebuildPetLists();
    makeFirstPetCurrent();

    // Connected after the start-up steps, so that setting the current pet above does not come back
    // through onDocChange while the window is still being built.
    connect(&doc_, &PetDocument::changed, this, &Form1::onDocChange);
    // A session that lets programs ask before it ends asks here; one that
    // does not leaves the changes to the recovery file.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The tests run from left to right: nothing is asked when there is nothing to lose, and a
        // dialog may be shown only once the session has allowed interaction. The session is
        // cancelled only when mayDropChanges returns false.
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
            if (doc_.isModified() && session.allowsInteraction() && !mayDropChanges()) {
                session.cancel();
            }
        });
    }
}

void Form1::makeFirstPetCurrent() {
    doc_.setCurrentPet(1);
    Combo_Petnum->select(0); // runs the pet number handler: PetNo, ShowPet, focus
}

// The document tells every view what changed, this window's own changes
// included; showing a value the lists already show runs no handler.
void Form1::onDocChange(const DocumentChange& change) {
    using C = DocumentChange;
    // The widest change is handled first and ends here: refilling the lists and showing pet 1 sets
    // every control anyway, so the narrower parts of the same change have nothing left to do.
    if (change.reshapes()) {
        onDocTable();
        if (change.has(C::Table)) {
            updateTitle();
        }
        return;
    }
    if (change.has(C::Modified)) {
        updateTitle();
    }
    if (change.has(C::CurrentPet)) {
        onDocCurrentPet(change.pet); // shows the whole pet, its PetNo included
        return;
    }
    // Parameters and frames can arrive in one change, so this branch does not return.
    if (change.has(C::Params)) {
        onDocParams(change.pet);
    }
    change.forEachSlot([&](int slot) { onDocFrame(change.pet, slot); });
}

// The controls show only the current pet. A change to another pet can be passed over, because its
// values are read from the document when that pet becomes current.
void Form1::onDocParams(int pet) {
    if (pet == doc_.currentPet()) {
        showParams();
    }
}

void Form1::onDocFrame(int pet, int slot) {
    if (pet == doc_.currentPet()) {
        // PetImage is indexed by the pet number itself, without the subtraction the list rows
        // need.
        Image_Pet[static_cast<std::size_t>(slot)]->setPicture(
            RenderFrame(Picture1, doc_.pets().PetImage[static_cast<std::size_t>(pet)], slot));
    }
}

void Form1::onDocTable() {
    // Also when the count stayed: the lists are refilled and pet 1 shown.
    RebuildPetLists();
    // RebuildPetLists selects nothing, so a pet has to be chosen again after it.
    makeFirstPetCurrent();
}

void Form1::onDocCurrentPet(int pet) {
    Combo_Petnum->select(pet - 1); // a move, as if the user had chosen it
}

// The window is enabled first because Qt ignores setFocus on a disabled widget, and the list is
// disabled together with its window.
void Form1::enableAndFocusPetNumber() {
    setEnabled(true);
    activateWindow();
    Combo_Petnum->setFocus();
}

// The window stays disabled until the callback given to the dialog runs. A new secondary window
// needs the same pairing, or the editor remains unusable after it closes.
void Form1::openConditionsDialog() {
    setEnabled(false);
    (new Form2(*this, doc_, [this] { enableAndFocusPetNumber(); }))->load();
}

void Form1::openPetCountDialog() {
    setEnabled(false);
    (new Form3(*this, doc_, [this] { enableAndFocusPetNumber(); }))->load();
}

void Form1::openPreviewWindow() {
    setEnabled(false);
    // The preview shows what the cells show at each tick, an imported picture
    // not yet redrawn from the frame included.
    const auto cellPicture = [this](int slot) {
        return Image_Pet[static_cast<std::size_t>(slot)]->picture();
    };
    (new Form4(*this, cellPicture, [this] { enableAndFocusPetNumber(); }))->load();
}

void Form1::openAboutWindow() {
    frmAbout::showSingle();
}

Form1::~Form1() = default;

void Form1::buildMenus() {
    auto* mnuFile = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = mnuFile->addAction(QStringLiteral("新規作成(&N)"));
    mnuNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFile->addSeparator();
    mnuOpen = mnuFile->addAction(QStringLiteral("ファイルを開く(&O)"));
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuOsave = mnuFile->addAction(QStringLiteral("ファイルを上書き保存(&V)"));
    mnuOsave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnusave = mnuFile->addAction(QStringLiteral("名前を付けて保存(&E)"));
    mnusave->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuCompare = mnuFile->addAction(QStringLiteral("他のファイルと比較(&C)..."));
    mnuFile->addSeparator();
    mnupetmax = mnuFile->addAction(QStringLiteral("ペットの総数の変更(&Q)"));
    mnuFile->addSeparator();
    mnuSaveFrameSheet = mnuFile->addAction(QStringLiteral("コマ一覧を画像で保存(&K)..."));
    mnuImportFrameSheet = mnuFile->addAction(QStringLiteral("コマ一覧の画像から取り込み(&I)..."));
    mnuSaveAnimGif = mnuFile->addAction(QStringLiteral("アニメをGIFで保存(&G)..."));
    mnuFile->addSeparator();
    addCatalogueActions(mnuFile);
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("終了(&X)"));
    auto* mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    // Undo and redo are created without text; updateUndoItems writes their captions.
    mnuUndo = mnuEdit->addAction(QString());
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = mnuEdit->addAction(QString());
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    QUndoStack& history = doc_.history();
    connect(mnuUndo, &QAction::triggered, &history, &QUndoStack::undo);
    connect(mnuRedo, &QAction::triggered, &history, &QUndoStack::redo);
    connect(&history, &QUndoStack::indexChanged, this, &Form1::updateUndoItems);
    connect(&history, &QUndoStack::cleanChanged, this, &Form1::updateUndoItems);
    // Called once by hand, since no signal has come from the history yet and both items would stay
    // blank. At this point the controls do not exist, so updateUndoItems may touch only the menu
    // items and the history.
    updateUndoItems();
    mnuEdit->addSeparator();
    mnuCopyAllFrames = mnuEdit->addAction(QStringLiteral("このペットのコマをすべてコピー(&C)"));
    mnuPasteAllFrames = mnuEdit->addAction(QStringLiteral("すべて貼り付け(&P)"));
    connect(mnuCopyAllFrames, &QAction::triggered, this, &Form1::copyAllFrames);
    connect(mnuPasteAllFrames, &QAction::triggered, this, &Form1::pasteAllFrames);
    connect(mnuSaveFrameSheet, &QAction::triggered, this, &Form1::saveFrameSheet);
    connect(mnuImportFrameSheet, &QAction::triggered, this, &Form1::importFrameSheet);
    connect(mnuSaveAnimGif, &QAction::triggered, this, &Form1::exportAnimationGif);
    mnuEdit->addSeparator();
    mnuDuplicatePet = mnuEdit->addAction(QStringLiteral("ペットを複製(&D)..."));
    mnuMovePet = mnuEdit->addAction(QStringLiteral("ペットの番号を変更(&M)..."));
    connect(mnuDuplicatePet, &QAction::triggered, this, &Form1::duplicatePet);
    connect(mnuMovePet, &QAction::triggered, this, &Form1::movePet);
    mnuCopyPets = mnuEdit->addAction(QStringLiteral("ペットをコピー(&O)"));
    mnuPastePets = mnuEdit->addAction(QStringLiteral("ペットを貼り付け(&T)..."));
    mnuCopyPets->setObjectName(QStringLiteral("mnuCopyPets"));
    mnuPastePets->setObjectName(QStringLiteral("mnuPastePets"));
    connect(mnuCopyPets, &QAction::triggered, this, &Form1::copyPets);
    connect(mnuPastePets, &QAction::triggered, this, &Form1::pastePets);
    // Built here so that its menu stands between 編集 and ｱﾆﾒﾁｪｯｸ. It also has to precede the table
    // of names below, which uses actions this function does not create itself, such as mnuOverview
    // and mnuBack.
    buildViewMenu();
    auto* mnuAnime = menuBar()->addMenu(QStringLiteral("ｱﾆﾒﾁｪｯｸ"));
    mnuAnime->setObjectName(QStringLiteral("mnuAnime"));
    mnuView = mnuAnime->addAction(QStringLiteral("ｱﾆﾒｰｼｮﾝ表示"));
    auto* mnuV = menuBar()->addMenu(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    mnuV->setObjectName(QStringLiteral("mnuV"));
    mnuVersion = mnuV->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));

    // The array size must equal the number of rows. With too few rows the rest would be filled
    // with null actions, and the loop below dereferences each one; too many do not compile.
    const std::array<std::pair<QAction*, const char*>, 23> names = {{
        {mnuNew, "mnuNew"},
        {mnuOverview, "mnuOverview"},
        {mnuGraph, "mnuGraph"},
        {mnuBack, "mnuBack"},
        {mnuForward, "mnuForward"},
        {mnuGoTo, "mnuGoTo"},
        {mnuDuplicatePet, "mnuDuplicatePet"},
        {mnuMovePet, "mnuMovePet"},
        {mnuCopyAllFrames, "mnuCopyAllFrames"},
        {mnuPasteAllFrames, "mnuPasteAllFrames"},
        {mnuSaveFrameSheet, "mnuSaveFrameSheet"},
        {mnuImportFrameSheet, "mnuImportFrameSheet"},
        {mnuSaveAnimGif, "mnuSaveAnimGif"},
        {mnuUndo, "mnuUndo"},
        {mnuRedo, "mnuRedo"},
        {mnuOpen, "mnuOpen"},
        {mnuOsave, "mnuOsave"},
        {mnusave, "mnusave"},
        {mnuCompare, "mnuCompare"},
        {mnupetmax, "mnupetmax"},
        {mnuExit, "mnuExit"},
        {mnuView, "mnuView"},
        {mnuVersion, "mnuVersion"},
    }};
    for (const auto& [action, name] : names) {
        action->setObjectName(QLatin1String(name));
    }
    connect(mnuNew, &QAction::triggered, this, &Form1::onNew);
    connect(mnuOpen, &QAction::triggered, this, &Form1::onOpen);
    connect(mnuOsave, &QAction::triggered, this, [this] { (void)onOverwriteSave(); });
    connect(mnusave, &QAction::triggered, this, [this] { (void)onSaveAs(); });
    connect(mnuCompare, &QAction::triggered, this, &Form1::compareWithFile);
    // Leaving by the menu goes through close(), so closeEvent asks the same questions as the
    // window's own close button.
    connect(mnuExit, &QAction::triggered, this, &Form1::close);
    connect(mnupetmax, &QAction::triggered, this, &Form1::openPetCountDialog);
    connect(mnuView, &QAction::triggered, this, &Form1::openPreviewWindow);
    connect(mnuVersion, &QAction::triggered, this, &Form1::openAboutWindow);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Digits typed on the pet number list jump to that pet; digits typed
    // within a second join ("2", "5", "0" → 250).
    if (watched == Combo_Petnum && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text[0].isDigit() && key->modifiers() == Qt::NoModifier) {
            // With 30 pets, "2" goes to pet 2 and a quick "5" makes 25 and goes there; a further
            // "0" makes 250, which is out of range, so pet 25 stays. Text too large for an int
            // becomes 0 and is refused by the same range test.
            const int pet = typed_.add(text).toInt();
            if (pet >= 1 && pet <= doc_.petCount()) {
                Combo_Petnum->select(pet - 1);
            }
            // The digit is consumed even when no such pet exists, so the list's own key handling
            // does not move the selection as well.
            return true;
        }
    }
    // A QLabel has no clicked signal, so the click on the problem count is caught here.
    if (watched == problemCount_ && event->type() == QEvent::MouseButtonRelease) {
        openProblems();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Runs whenever the history's position or clean state changes. With nothing to undo or redo the
// step's text is empty, and the caption falls back to the bare command without a colon.
void Form1::updateUndoItems() {
    // "元に戻す(&U): 体重": the item names the step it undoes.
    const auto caption = [](const QString& base, const QString& step) {
        return step.isEmpty() ? base : base + QStringLiteral(": ") + step;
    };
    const QUndoStack& history = doc_.history();
    mnuUndo->setText(caption(QStringLiteral("元に戻す(&U)"), history.undoText()));
    mnuUndo->setEnabled(history.canUndo());
    mnuRedo->setText(caption(QStringLiteral("やり直し(&R)"), history.redoText()));
    mnuRedo->setEnabled(history.canRedo());
}

void Form1::RebuildPetLists() {
    // One run of numbers serves both kinds of list: for three pets the first gets 0 to 3, and
    // dropping the first entry leaves 1 to 3 for the other.
    const QStringList withZero = numTexts(0, doc_.petCount());
    petNumbersFromZero_->setEntries(withZero);
    petNumbers_->setEntries(withZero.mid(1));
}

// When the list lags behind the document, the drawing is left to the handler that the move sets
// off; going on here would draw the pet twice. When both agree, the controls are set directly.
void Form1::ShowPet() {
    const int index = doc_.currentPet() - 1;
    if (Combo_Petnum->selected() != index) {
        Combo_Petnum->select(index); // its handler writes PetNo and shows the pet
        return;
    }
    showParams();
    showFrames();
}

void Form1::showParams() {
    const PetTable& t = doc_.pets();
    // Values a list cannot show (possible only from a file) show no
    // selection, and the stored byte keeps its value.
    for (const FixedList& f : fixedLists_) {
        f.list->showValue(fieldValue(t, t.CurPet, *f.field));
    }
    // The result of petField is dereferenced unchecked, so only offsets and bits that name a known
    // field may be passed.
    const auto valueAt = [&](int offset, std::uint8_t bit = 0) {
        return fieldValue(t, t.CurPet, *petField(offset, bit));
    };
    for (int k = 0; k < ConditionCount; ++k) {
        Combo_ShinkaType[static_cast<std::size_t>(k)]->showValue(
            valueAt(condField(k, Cond::ShinkaPet)));
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        // These lists start at pet 1, so the row is the stored number less one: 5 selects row 4,
        // and a stored 0 gives -1, which is no row.
        Combo_LSUse[static_cast<std::size_t>(k)]->showValue(valueAt(lsUseField(k)) - 1);
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        Combo_LSShinka[static_cast<std::size_t>(k)]->showValue(valueAt(lsShinkaField(k)) - 1);
    }
    for (int k = 0; k < PlaceCount; ++k) {
        QCheckBox* box = Check[static_cast<std::size_t>(k)];
        // setChecked emits a signal when the state changes. Without the blocker, merely showing
        // another pet would look like the user ticking the box and be written back to the
        // document.
        const QSignalBlocker quiet(box);
        box->setChecked(valueAt(Field::GetPlace, placeBit(k)) != 0);
    }
}

// Draws every cell from the stored bytes, so an imported picture still standing in a cell is
// replaced by the frame as it is saved in the document.
void Form1::showFrames() {
    const PetTable& t = doc_.pets();
    for (int s = 0; s < FrameCount; ++s) {
        Image_Pet[static_cast<std::size_t>(s)]->setPicture(
            RenderFrame(Picture1, t.PetImage[t.CurPet], s));
    }
}

void Form1::showAndFocusPetNumber() {
    // Qt sets this attribute once the window has been explicitly shown or hidden. Before that the
    // window is still being prepared, and a call only sets the focus without making it appear too
    // early.
    if (!isVisible() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        show();
    }
    Combo_Petnum->setFocus();
}

void Form1::closeEvent(QCloseEvent* event) {
    // mayClose comes first, so the user is not asked about unsaved changes when the window may not
    // close anyway. If either refuses, the event is ignored and the window stays open.
    if (!mayClose(this) || !mayDropChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the program at once, with every other window.
    QCoreApplication::quit();
}

} // namespace mokorin::ui
