#include "ui/main_window.h"

#include "data/field_map.h"
#include "data/pet_moves.h"
#include "document/pet_document.h"
#include "document/recovery_keeper.h"
#include "frames/frame_drawing.h"
#include "frames/frame_layout.h"
#include "frames/pet_row.h"
#include "frames/picture_loader.h"
#include "io/error_text.h"
#include "io/file_io.h"
#include "ui/about_window.h"
#include "ui/conditions_dialog.h"
#include "ui/evolution_graph_window.h"
#include "ui/frame_cell.h"
#include "ui/frame_painter.h"
#include "ui/num_text.h"
#include "ui/pet_count_dialog.h"
#include "ui/pet_overview_window.h"
#include "ui/preview_window.h"
#include "ui/toolkit/caption_fit.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/indexed_group.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/picture_cell.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/twips.h"
#include "ui/toolkit/window_rules.h"
#include "ui/toolkit/wrapping_button.h"
#include "ui/user_dialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSessionManager>
#include <QUndoStack>

#include <algorithm>
#include <array>

namespace mokorin::ui {

namespace {

const QString ProgramName = QStringLiteral("もこりんキャラ作成ツール");
constexpr int ClientWidth = 8490;
constexpr int ClientHeight = 6330;
constexpr int RowStep = 360;
// A whole pet's frames are saved with each dot 4 pixels square.
constexpr int SheetScale = 4;

// "貼り付け（前向き）": a step on one frame, named by its caption.
QString stepName(const char* action, int slot) {
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(action), frameCaptionText(slot));
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, int l, int t, int w,
                     int h) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    placeTwips(g, l, t, w, h);
    return g;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int l, int t, int w,
                  int h, bool centred = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    placeTwips(label, l, t, w, h);
    if (h > 255) {
        label->setWordWrap(true); // two-line captions
    }
    return label;
}

SelectList* makeList(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* list = new SelectList(parent);
    list->setObjectName(name);
    placeTwips(list, l, t, w, h);
    return list;
}

// Row k's link between its life-stone list and its target list.
void makeLine(QWidget* parent, const char* name, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    // Drawn in the text colour: black on a light theme, and still seen on
    // a dark one, following the palette when the desktop changes it.
    line->setBackgroundRole(QPalette::WindowText);
    line->setAutoFillBackground(true);
    line->setGeometry(twips(1680), twips(top) - 1, twips(2400) - twips(1680), 2);
}

} // namespace

Form1::Form1(PetDocument& doc, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), doc_(doc), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form1"));
    buildMenus();
    buildControls();
    setUpWindow(this, ProgramName, ClientWidth, ClientHeight);
    resize(width(), height() + menuBar()->sizeHint().height());

    petNumbers_ = new SharedEntries(this);
    petNumbersFromZero_ = new SharedEntries(this);
    Combo_Petnum->shareEntries(petNumbers_);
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
    RebuildPetLists();
    makeFirstPetCurrent();

    connect(&doc_, &PetDocument::paramsChanged, this, &Form1::onDocParams);
    connect(&doc_, &PetDocument::frameChanged, this, &Form1::onDocFrame);
    connect(&doc_, &PetDocument::countChanged, this, &Form1::onDocCount);
    connect(&doc_, &PetDocument::tableReplaced, this, &Form1::onDocTable);
    connect(&doc_, &PetDocument::currentPetChanged, this, &Form1::onDocCurrentPet);
    connect(&doc_, &PetDocument::tableReplaced, this, &Form1::updateTitle);
    connect(&doc_, &PetDocument::modifiedChanged, this, &Form1::updateTitle);
    // A session that lets programs ask before it ends asks here; one that
    // does not leaves the changes to the recovery file.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
            if (doc_.isModified() && session.allowsInteraction() && !mayDropChanges()) {
                session.cancel();
            }
        });
    }
}

QString Form1::documentName() const {
    const QString path = QString::fromStdString(doc_.dataPath());
    return path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
}

void Form1::updateTitle() {
    // The name shown is where 上書き保存 writes.
    if (!doc_.hasTitle()) {
        setWindowTitle(ProgramName);
        return;
    }
    // A "[*]" in the file's name is doubled so that Qt shows it as written.
    QString name = documentName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] - ") + ProgramName);
    setWindowModified(doc_.isModified());
}

bool Form1::mayDropChanges() {
    if (!doc_.isModified()) {
        return true;
    }
    switch (dialogs_.askSaveChanges(this, documentName())) {
    case SaveChoice::Save: return onOverwriteSave();
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
    }
    return false;
}

void Form1::onNew() {
    if (mayDropChanges()) {
        doc_.newFile();
    }
}

void Form1::offerRecovery(RecoveryKeeper& keeper) {
    std::optional<OrphanRecovery> orphan = keeper.takeOrphan();
    if (!orphan) {
        return;
    }
    const QString path = orphan->contents.dataPath;
    const QString name = path.isEmpty() ? QStringLiteral("無題") : QFileInfo(path).fileName();
    const QDateTime changed = QDateTime::fromMSecsSinceEpoch(orphan->contents.changedAt);
    switch (dialogs_.askRestore(this, name, changed)) {
    case RecoveryChoice::Restore:
        if (mayDropChanges()) {
            keeper.restore(std::move(*orphan));
        }
        break;
    case RecoveryChoice::Discard: keeper.discard(std::move(*orphan)); break;
    case RecoveryChoice::Later: break;
    }
}

void Form1::makeFirstPetCurrent() {
    ownChange([&] { doc_.setCurrentPet(1); });
    Combo_Petnum->select(0); // runs the pet number handler: PetNo, ShowPet, focus
}

// The document tells every view what changed; what this window changed
// itself it has already shown.
void Form1::onDocParams(int pet) {
    if (ownChanges_ == 0 && pet == doc_.currentPet()) {
        ShowPet();
    }
}

void Form1::onDocFrame(int pet, int slot) {
    if (ownChanges_ == 0 && pet == doc_.currentPet()) {
        Image_Pet[static_cast<std::size_t>(slot)]->setPicture(
            RenderFrame(Picture1, doc_.pets().PetImage[static_cast<std::size_t>(pet)], slot));
    }
}

void Form1::onDocCount() {
    // Also when the count stayed: the lists are refilled and pet 1 shown.
    RebuildPetLists();
    makeFirstPetCurrent();
}

void Form1::onDocTable() {
    RebuildPetLists();
    ownChange([&] { doc_.setCurrentPet(1); });
    ShowPet();
    showAndFocusPetNumber();
}

void Form1::onDocCurrentPet(int pet) {
    if (ownChanges_ == 0) {
        Combo_Petnum->select(pet - 1); // a move, as if the user had chosen it
    }
}

void Form1::enableAndFocusPetNumber() {
    setEnabled(true);
    activateWindow();
    Combo_Petnum->setFocus();
}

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
    mnuFile->addSeparator();
    mnupetmax = mnuFile->addAction(QStringLiteral("ペットの総数の変更(&Q)"));
    mnuFile->addSeparator();
    mnuSaveFrameSheet = mnuFile->addAction(QStringLiteral("コマ一覧を画像で保存..."));
    mnuImportFrameSheet = mnuFile->addAction(QStringLiteral("コマ一覧の画像から取り込み..."));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("終了(&X)"));
    auto* mnuEdit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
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
    updateUndoItems();
    mnuEdit->addSeparator();
    mnuCopyAllFrames = mnuEdit->addAction(QStringLiteral("このペットのコマをすべてコピー"));
    mnuPasteAllFrames = mnuEdit->addAction(QStringLiteral("すべて貼り付け"));
    connect(mnuCopyAllFrames, &QAction::triggered, this, &Form1::copyAllFrames);
    connect(mnuPasteAllFrames, &QAction::triggered, this, &Form1::pasteAllFrames);
    connect(mnuSaveFrameSheet, &QAction::triggered, this, &Form1::saveFrameSheet);
    connect(mnuImportFrameSheet, &QAction::triggered, this, &Form1::importFrameSheet);
    mnuEdit->addSeparator();
    mnuDuplicatePet = mnuEdit->addAction(QStringLiteral("ペットを複製..."));
    mnuMovePet = mnuEdit->addAction(QStringLiteral("ペットの番号を変更..."));
    connect(mnuDuplicatePet, &QAction::triggered, this, &Form1::duplicatePet);
    connect(mnuMovePet, &QAction::triggered, this, &Form1::movePet);
    buildViewMenu();
    auto* mnuAnime = menuBar()->addMenu(QStringLiteral("ｱﾆﾒﾁｪｯｸ"));
    mnuAnime->setObjectName(QStringLiteral("mnuAnime"));
    mnuView = mnuAnime->addAction(QStringLiteral("ｱﾆﾒｰｼｮﾝ表示"));
    auto* mnuV = menuBar()->addMenu(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    mnuV->setObjectName(QStringLiteral("mnuV"));
    mnuVersion = mnuV->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));

    const std::array<std::pair<QAction*, const char*>, 21> names = {{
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
        {mnuUndo, "mnuUndo"},
        {mnuRedo, "mnuRedo"},
        {mnuOpen, "mnuOpen"},
        {mnuOsave, "mnuOsave"},
        {mnusave, "mnusave"},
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
    connect(mnuExit, &QAction::triggered, this, &Form1::close);
    connect(mnupetmax, &QAction::triggered, this, &Form1::openPetCountDialog);
    connect(mnuView, &QAction::triggered, this, &Form1::openPreviewWindow);
    connect(mnuVersion, &QAction::triggered, this, &Form1::openAboutWindow);
}

void Form1::buildViewMenu() {
    auto* mnuShow = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuShow->setObjectName(QStringLiteral("mnuShow"));
    mnuOverview = mnuShow->addAction(QStringLiteral("ペット一覧"));
    mnuGraph = mnuShow->addAction(QStringLiteral("進化の系統図"));
    mnuShow->addSeparator();
    mnuBack = mnuShow->addAction(QStringLiteral("戻る"));
    mnuBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    mnuForward = mnuShow->addAction(QStringLiteral("進む"));
    mnuForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    mnuGoTo = mnuShow->addAction(QStringLiteral("ペット番号へ移動..."));
    mnuGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(mnuOverview, &QAction::triggered, this, &Form1::openOverview);
    connect(mnuGraph, &QAction::triggered, this, &Form1::openGraph);
    connect(mnuBack, &QAction::triggered, this, &Form1::goBack);
    connect(mnuForward, &QAction::triggered, this, &Form1::goForward);
    connect(mnuGoTo, &QAction::triggered, this, &Form1::goToNumber);
    updateNavigation();
}

void Form1::updateNavigation() {
    mnuBack->setEnabled(!back_.empty());
    mnuForward->setEnabled(!forward_.empty());
}

void Form1::visit(int pet) {
    if (pet < 1 || pet > doc_.petCount()) {
        return;
    }
    if (pet != doc_.currentPet()) {
        back_.push_back(doc_.currentPet());
        forward_.clear();
        updateNavigation();
    }
    Combo_Petnum->select(pet - 1);
}

void Form1::visitedElsewhere(int pet) {
    if (pet != doc_.currentPet()) {
        visit(pet);
    } else if (shownBefore_ >= 1 && shownBefore_ != pet) {
        back_.push_back(shownBefore_);
        forward_.clear();
        updateNavigation();
    }
}

void Form1::moveAlong(std::vector<int>& from, std::vector<int>& to) {
    // Pets beyond a lowered count are passed over.
    while (!from.empty()) {
        const int pet = from.back();
        from.pop_back();
        if (pet >= 1 && pet <= doc_.petCount() && pet != doc_.currentPet()) {
            to.push_back(doc_.currentPet());
            Combo_Petnum->select(pet - 1);
            break;
        }
    }
    updateNavigation();
}

void Form1::goBack() {
    moveAlong(back_, forward_);
}

void Form1::goForward() {
    moveAlong(forward_, back_);
}

void Form1::goToNumber() {
    if (const auto pet = dialogs_.askPetNumber(this, QStringLiteral("ペット番号へ移動"),
                                               doc_.currentPet(), doc_.petCount())) {
        visit(*pet);
    }
}

void Form1::openOverview() {
    PetOverviewWindow* overview = PetOverviewWindow::showSingle(doc_, *this);
    connect(overview, &PetOverviewWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
}

void Form1::openGraph() {
    EvolutionGraphWindow* graph = EvolutionGraphWindow::showSingle(doc_, this);
    connect(graph, &EvolutionGraphWindow::petChosen, this, &Form1::visitedElsewhere,
            Qt::UniqueConnection);
}

void Form1::duplicatePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 を複製する先").arg(from),
                                          from, doc_.petCount());
    if (!to || *to == from) {
        return;
    }
    auto table = std::make_unique<PetTable>(doc_.pets());
    mokorin::duplicatePet(*table, from, *to);
    doc_.replacePets(*table, *to, QStringLiteral("ペットを複製"));
}

void Form1::movePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 の新しい番号").arg(from),
                                          from, doc_.petCount());
    if (!to || *to == from) {
        return;
    }
    auto table = std::make_unique<PetTable>(doc_.pets());
    const RenumberReport report = mokorin::movePet(*table, from, *to);
    doc_.replacePets(*table, *to, QStringLiteral("ペットの番号を変更"), from);
    // The pets visited keep their place in the history under their new numbers.
    for (std::vector<int>* visited : {&back_, &forward_}) {
        for (int& pet : *visited) {
            pet = movedNumber(pet, from, *to);
        }
    }
    Combo_Petnum->select(*to - 1); // the same pet, under its new number
    if (!report.leftAsIs.empty()) {
        QStringList lines;
        for (const auto& ref : report.leftAsIs) {
            lines << QStringLiteral("ペット %1 の %2（%3）")
                         .arg(ref.pet)
                         .arg(QString::fromUtf8(ref.field.data(),
                                                static_cast<qsizetype>(ref.field.size())))
                         .arg(ref.value);
        }
        dialogs_.showError(this, QStringLiteral("ペットの数を超える番号を指していたため、"
                                                "次の参照は変えずに残しました。\n") +
                                     lines.join(QLatin1Char('\n')));
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Digits typed on the pet number list jump to that pet; digits typed
    // within a second join ("2", "5", "0" → 250).
    if (watched == Combo_Petnum && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text[0].isDigit() && key->modifiers() == Qt::NoModifier) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (now - typedAt_ > 1000) {
                typed_.clear();
            }
            typedAt_ = now;
            typed_ += text;
            const int pet = typed_.toInt();
            if (pet >= 1 && pet <= doc_.petCount()) {
                Combo_Petnum->select(pet - 1);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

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

void Form1::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(japaneseFont());
    setCentralWidget(client);

    makeLabel(client, QStringLiteral("Label10"), QStringLiteral("ペット番号"), 150, 180, 855, 255);
    Combo_Petnum = makeList(client, QStringLiteral("Combo_Petnum"), 1080, 120, 855, 315);
    Command4 =
        makeButton(client, QStringLiteral("Command4"), QStringLiteral("▲"), 1080, 480, 375, 255);
    Command5 =
        makeButton(client, QStringLiteral("Command5"), QStringLiteral("▼"), 1560, 480, 375, 255);

    auto* Frame6 = makeFrame(client, "Frame6", QStringLiteral("基本体重"), 120, 840, 1935, 735);
    makeLabel(Frame6, QStringLiteral("Label19"), QStringLiteral("体重"), 360, 300, 615, 255);
    Combo_Weight = makeList(Frame6, QStringLiteral("Combo_Weight"), 960, 240, 735, 300);

    auto* Frame3 =
        makeFrame(client, "Frame3", QStringLiteral("睡眠パラメータ"), 2160, 240, 3015, 1335);
    makeLabel(Frame3, QStringLiteral("Label24"), QStringLiteral("起きる時間"), 90, 420, 975, 255);
    Combo_GetupHour = makeList(Frame3, QStringLiteral("Combo_GetupHour"), 1080, 360, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label30"), QStringLiteral("時"), 1740, 420, 255, 255);
    Combo_GetupMin = makeList(Frame3, QStringLiteral("Combo_GetupMin"), 2040, 360, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label29"), QStringLiteral("分"), 2670, 450, 255, 255);
    makeLabel(Frame3, QStringLiteral("Label23"), QStringLiteral("寝る時間"), 150, 870, 855, 255);
    Combo_SleepHour = makeList(Frame3, QStringLiteral("Combo_SleepHour"), 1080, 840, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label28"), QStringLiteral("時"), 1740, 900, 255, 255);
    Combo_SleepMin = makeList(Frame3, QStringLiteral("Combo_SleepMin"), 2040, 840, 615, 300);
    makeLabel(Frame3, QStringLiteral("Label25"), QStringLiteral("分"), 2670, 900, 255, 255);

    auto* Frame1 =
        makeFrame(client, "Frame1", QStringLiteral("進化パラメータ"), 120, 1680, 5055, 4575);
    makeLabel(Frame1, QStringLiteral("Label26"), QStringLiteral("進化年齢"), 180, 360, 855, 255);
    Combo_ShinkaYears = makeList(Frame1, QStringLiteral("Combo_ShinkaYears"), 240, 600, 735, 300);
    makeLabel(Frame1, QStringLiteral("Label12"), QStringLiteral("寿命"), 1320, 360, 495, 255);
    Combo_Jumyo = makeList(Frame1, QStringLiteral("Combo_Jumyo"), 1200, 600, 735, 300);

    auto* Frame2 =
        makeFrame(Frame1, "Frame2", QStringLiteral("進化のしやすさ"), 120, 960, 2055, 1575);
    makeLabel(Frame2, QStringLiteral("Label22"), QStringLiteral("前"), 840, 390, 255, 255);
    Combo_ShinkaRitsu1 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu1"), 1200, 360, 735, 300);
    makeLabel(Frame2, QStringLiteral("Label21"), QStringLiteral("進化の年齢"), 90, 780, 1215, 255);
    Combo_ShinkaRitsu2 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu2"), 1200, 720, 735, 300);
    makeLabel(Frame2, QStringLiteral("Label27"), QStringLiteral("後"), 840, 1140, 255, 255);
    Combo_ShinkaRitsu3 =
        makeList(Frame2, QStringLiteral("Combo_ShinkaRitsu3"), 1200, 1080, 735, 300);

    auto* Frame7 = makeFrame(Frame1, "Frame7", QStringLiteral("進化条件"), 2280, 600, 2655, 1935);
    makeLabel(Frame7, QStringLiteral("Label37"), QStringLiteral("進化するﾍﾟｯﾄ番号"), 120, 240, 735,
              375, true);
    makeLabel(Frame7, QStringLiteral("Label38"), QStringLiteral("ペット番号にジャンプ"), 1080, 240,
              975, 375, true);
    for (int k = 0; k < ConditionCount; ++k) {
        Combo_ShinkaType.push_back(
            makeList(Frame7, indexedName("Combo_ShinkaType", k), 120, 720 + RowStep * k, 855, 300));
        Command_ShinkaType.push_back(makeButton(Frame7, indexedName("Command_ShinkaType", k),
                                                QStringLiteral("GO"), 1200, 720 + RowStep * k, 735,
                                                255));
    }
    Command1 = makeButton<WrappingButton>(Frame7, QStringLiteral("Command1"),
                                          QStringLiteral("条件設定"), 2160, 720, 375, 975);

    auto* Frame9 = makeFrame(Frame1, "Frame9", QStringLiteral("ライフストーンによる進化"), 120,
                             2640, 4815, 1815);
    makeLabel(Frame9, QStringLiteral("Label39"), QStringLiteral("使用ライフストーン番号"), 240, 240,
              1575, 375, true);
    makeLabel(Frame9, QStringLiteral("Label42"), QStringLiteral("進化..."), 1800, 480, 615, 255);
    makeLabel(Frame9, QStringLiteral("Label40"), QStringLiteral("進化するﾍﾟｯﾄ番号"), 2520, 240, 735,
              375, true);
    makeLabel(Frame9, QStringLiteral("Label41"), QStringLiteral("ペット番号にジャンプ"), 3420, 240,
              975, 375, true);
    for (int k = 0; k < LifeStoneSlots; ++k) {
        Combo_LSUse.push_back(
            makeList(Frame9, indexedName("Combo_LSUse", k), 720, 720 + RowStep * k, 855, 300));
        Combo_LSShinka.push_back(
            makeList(Frame9, indexedName("Combo_LSShinka", k), 2520, 720 + RowStep * k, 855, 300));
        Command_LSShinka.push_back(makeButton(Frame9, indexedName("Command_LSShinka", k),
                                              QStringLiteral("GO"), 3600, 720 + RowStep * k, 615,
                                              255));
    }
    makeLine(Frame9, "Line1", 960);
    makeLine(Frame9, "Line3", 1320);
    makeLine(Frame9, "Line2", 1680);

    auto* Frame4 =
        makeFrame(client, "Frame4", QStringLiteral("ペットの画像"), 5280, 240, 3135, 3015);
    struct CellPlace {
        int l, t, side, capL, capT, capW;
        const char* label;
    };
    static constexpr std::array<CellPlace, FrameCount> Cells = {{
        {240, 360, 545, 240, 960, 615, "Label35"},
        {1262, 360, 540, 1200, 960, 735, "Label34"},
        {2280, 360, 540, 2400, 960, 375, "Label33"},
        {240, 1200, 540, 330, 1770, 495, "Label32"},
        {1260, 1200, 540, 1290, 1800, 615, "Label31"},
        {2280, 1200, 540, 2280, 1800, 615, "Label18"},
        {240, 2040, 540, 240, 2640, 615, "Label17"},
        {1260, 2040, 540, 1230, 2640, 615, "Label16"},
        {2280, 2040, 540, 2280, 2640, 615, "Label15"},
    }};
    for (int s = 0; s < FrameCount; ++s) {
        const CellPlace& c = Cells[static_cast<std::size_t>(s)];
        auto* cell = new FrameCell(s, Frame4);
        cell->setObjectName(indexedName("Image_Pet", s));
        cell->setCursor(Qt::PointingHandCursor);
        placeTwips(cell, c.l, c.t, c.side, c.side);
        Image_Pet.push_back(cell);
        makeLabel(Frame4, QLatin1String(c.label), frameCaptionText(s), c.capL, c.capT, c.capW, 255);
    }

    auto* Frame5 = makeFrame(client, "Frame5", QStringLiteral("捕獲設定"), 5400, 3360, 2895, 1815);
    makeLabel(Frame5, QStringLiteral("Label36"), QStringLiteral("捕まる確率"), 570, 300, 975, 255);
    Combo_GetRitsu = makeList(Frame5, QStringLiteral("Combo_GetRitsu"), 1680, 240, 855, 300);
    makeLabel(Frame5, QStringLiteral("Label14"), QStringLiteral("捕まる島の場所"), 720, 720, 1335,
              255);
    struct BoxPlace {
        const char* caption;
        int l, t, w, h;
    };
    static constexpr std::array<BoxPlace, PlaceCount> Boxes = {{
        {"西半島", 240, 960, 1095, 255},
        {"西海岸", 240, 1200, 975, 255},
        {"もこ湾", 240, 1440, 1095, 255},
        {"ｼﾞｬﾝｸﾞﾙ", 1680, 960, 975, 180},
        {"東半島", 1680, 1200, 975, 255},
        {"東海岸", 1680, 1440, 975, 255},
    }};
    for (int k = 0; k < PlaceCount; ++k) {
        const BoxPlace& b = Boxes[static_cast<std::size_t>(k)];
        auto* box = new QCheckBox(QString::fromUtf8(b.caption), Frame5);
        box->setObjectName(indexedName("Check", k));
        placeTwips(box, b.l, b.t, b.w, b.h);
        Check.push_back(box);
    }

    auto* Frame8 =
        makeFrame(client, "Frame8", QStringLiteral("ペットの能力"), 5280, 5280, 3135, 975);
    makeLabel(Frame8, QStringLiteral("Label13"), QStringLiteral("ゲットチャンス"), 360, 270, 1215,
              255);
    Combo_GetChance = makeList(Frame8, QStringLiteral("Combo_GetChance"), 1680, 240, 855, 300);
    makeLabel(Frame8, QStringLiteral("Label20"), QStringLiteral("能力"), 120, 630, 495, 255);
    Combo_Nouryoku = makeList(Frame8, QStringLiteral("Combo_Nouryoku"), 600, 600, 2415, 315);

    // With every control placed, captions wider than their places run on
    // into the room left beside them.
    fitCaptions(client->findChildren<QLabel*>());
    for (QCheckBox* box : Check) {
        fitCheckBox(box);
    }

    fixedLists_ = {
        {Combo_Weight, Field::Weight, QStringLiteral("体重")},
        {Combo_GetupHour, Field::GetupHour, QStringLiteral("起きる時間（時）")},
        {Combo_GetupMin, Field::GetupMin, QStringLiteral("起きる時間（分）")},
        {Combo_SleepHour, Field::SleepHour, QStringLiteral("寝る時間（時）")},
        {Combo_SleepMin, Field::SleepMin, QStringLiteral("寝る時間（分）")},
        {Combo_GetRitsu, Field::GetRitsu, QStringLiteral("捕まる確率")},
        {Combo_ShinkaYears, Field::ShinkaYears, QStringLiteral("進化年齢")},
        {Combo_ShinkaRitsu1, Field::ShinkaRitsu1, QStringLiteral("進化のしやすさ（前）")},
        {Combo_ShinkaRitsu2, Field::ShinkaRitsu2, QStringLiteral("進化のしやすさ（進化の年齢）")},
        {Combo_ShinkaRitsu3, Field::ShinkaRitsu3, QStringLiteral("進化のしやすさ（後）")},
        {Combo_Jumyo, Field::Jumyo, QStringLiteral("寿命")},
        {Combo_GetChance, Field::GetChance, QStringLiteral("ゲットチャンス")},
        {Combo_Nouryoku, Field::Nouryoku, QStringLiteral("能力")},
    };

    connect(Combo_Petnum, &SelectList::selectionChanged, this, &Form1::onPetNumber);
    for (const FixedList& f : fixedLists_) {
        connect(f.list, &SelectList::selectionChanged, this,
                [this, &f](int index) { onFixedList(f, index); });
    }
    connectIndexed(Combo_ShinkaType, &SelectList::selectionChanged, this, &Form1::onShinkaType);
    connectIndexed(Combo_LSUse, &SelectList::selectionChanged, this, &Form1::onLSUse);
    connectIndexed(Combo_LSShinka, &SelectList::selectionChanged, this, &Form1::onLSShinka);
    connectIndexed(Check, &QCheckBox::toggled, this, &Form1::onCheck);
    connectIndexed(Command_ShinkaType, &QPushButton::clicked, this,
                   [](Form1* self, int k, bool) { self->onGoShinkaType(k); });
    connectIndexed(Command_LSShinka, &QPushButton::clicked, this,
                   [](Form1* self, int k, bool) { self->onGoLSShinka(k); });
    connectIndexed(Image_Pet, &PictureCell::clicked, this, &Form1::onFrameCellClicked);
    for (FrameCell* cell : Image_Pet) {
        const int slot = cell->slot();
        connect(cell, &FrameCell::menuRequested, this, [this, slot](QPoint at) {
            std::unique_ptr<QMenu> menu(cellMenu(slot));
            menu->exec(at);
        });
        connect(cell, &FrameCell::fileDropped, this,
                [this, slot](const QString& path) { importPictureFile(slot, path); });
        connect(cell, &FrameCell::cellDropped, this,
                [this, slot](int from, bool swap) { dropCell(slot, from, swap); });
        connect(cell, &FrameCell::frameDropped, this, [this, slot](const QByteArray& bytes) {
            FrameData frame;
            std::copy_n(bytes.constData(), FrameBytes, reinterpret_cast<char*>(frame.data()));
            doc_.setFrame(doc_.currentPet(), slot, frame, stepName("コピー", slot));
        });
        cell->setDragPayload([this, slot] { return frameMime(slot); });
    }
    // The cells come last in the Tab order, after the pet's other controls.
    QWidget* previous = Combo_Nouryoku;
    for (FrameCell* cell : Image_Pet) {
        setTabOrder(previous, cell);
        previous = cell;
    }
    setAcceptDrops(true);
    Combo_Petnum->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Form1::openConditionsDialog);
    connect(Command4, &QPushButton::clicked, this, &Form1::onPrevious);
    connect(Command5, &QPushButton::clicked, this, &Form1::onNext);
}

void Form1::fillFixedLists() {
    for (const FixedList& f : fixedLists_) {
        const FieldInfo* field = paramFieldAt(f.field);
        Q_ASSERT(field);
        f.list->setEntries(fieldEntries(*field));
    }
}

void Form1::RebuildPetLists() {
    const QStringList withZero = numTexts(0, doc_.petCount());
    petNumbersFromZero_->setEntries(withZero);
    petNumbers_->setEntries(withZero.mid(1));
}

void Form1::ShowPet() {
    const PetTable& t = doc_.pets();
    // Values a list cannot show (possible only from a file) show no
    // selection, and the stored byte keeps its value.
    Combo_Petnum->select(t.CurPet - 1);
    for (const FixedList& f : fixedLists_) {
        f.list->select(t.paramByte(t.CurPet, f.field));
    }
    for (int k = 0; k < ConditionCount; ++k) {
        Combo_ShinkaType[static_cast<std::size_t>(k)]->select(
            t.paramWord(t.CurPet, condField(k, Cond::ShinkaPet)));
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        Combo_LSUse[static_cast<std::size_t>(k)]->select(t.paramWord(t.CurPet, lsUseField(k)) - 1);
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        Combo_LSShinka[static_cast<std::size_t>(k)]->select(
            t.paramWord(t.CurPet, lsShinkaField(k)) - 1);
    }
    for (int b = 0; b < PlaceCount; ++b) {
        Check[static_cast<std::size_t>(5 - b)]->setChecked(
            (t.paramByte(t.CurPet, Field::GetPlace) >> b) & 1);
    }
    for (int s = 0; s < FrameCount; ++s) {
        Image_Pet[static_cast<std::size_t>(s)]->setPicture(
            RenderFrame(Picture1, t.PetImage[t.CurPet], s));
    }
}

void Form1::showAndFocusPetNumber() {
    if (!isVisible() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        show();
    }
    Combo_Petnum->setFocus();
}

void Form1::onPetNumber(int index) {
    if (index < 0) {
        return;
    }
    if (index + 1 != shownPet_) {
        shownBefore_ = shownPet_;
        shownPet_ = index + 1;
    }
    ownChange([&] {
        doc_.setCurrentPet(index + 1);
        doc_.writePetNo(index + 1);
    });
    ShowPet();
    showAndFocusPetNumber();
}

void Form1::onFixedList(const FixedList& list, int index) {
    if (index >= 0) {
        ownChange([&] {
            doc_.setParamByte(doc_.currentPet(), list.field, static_cast<std::uint8_t>(index),
                              list.what);
        });
    }
}

void Form1::onPetWord(int field, int value, const QString& what) {
    // No selection (a value the list cannot show): nothing to write.
    if (value >= 0) {
        ownChange([&] {
            doc_.setParamWord(doc_.currentPet(), field, static_cast<std::uint16_t>(value), what);
        });
    }
}

void Form1::onShinkaType(int k, int index) {
    onPetWord(condField(k, Cond::ShinkaPet), index,
              QStringLiteral("進化するﾍﾟｯﾄ番号 %1").arg(k + 1));
}

void Form1::onLSUse(int k, int index) {
    onPetWord(lsUseField(k), index < 0 ? -1 : index + 1,
              QStringLiteral("使用ライフストーン番号 %1").arg(k + 1));
}

void Form1::onLSShinka(int k, int index) {
    onPetWord(lsShinkaField(k), index < 0 ? -1 : index + 1,
              QStringLiteral("ライフストーンで進化するﾍﾟｯﾄ番号 %1").arg(k + 1));
}

void Form1::onCheck(int k, bool checked) {
    const int pet = doc_.currentPet();
    const std::uint8_t w = placeBit(k);
    const std::uint8_t kept =
        doc_.pets().paramByte(pet, Field::GetPlace) & static_cast<std::uint8_t>(~w);
    ownChange([&] {
        doc_.setParamByte(
            pet, Field::GetPlace, static_cast<std::uint8_t>(kept | (checked ? w : 0)),
            QStringLiteral("捕まる島の場所（%1）").arg(Check[static_cast<std::size_t>(k)]->text()));
    });
}

void Form1::moveTo(int pet) {
    ownChange([&] { doc_.setCurrentPet(pet); });
    ShowPet();
    showAndFocusPetNumber();
}

void Form1::onPrevious() {
    if (doc_.currentPet() >= 2) {
        moveTo(doc_.currentPet() - 1);
    }
}

void Form1::onNext() {
    if (doc_.currentPet() < doc_.petCount()) {
        moveTo(doc_.currentPet() + 1);
    }
}

void Form1::goToPetShownIn(const SelectList* list) {
    // Follows the list's text; with no selection there is nothing to follow.
    const double n = leadingNumber(list->shownText());
    if (n < 1 || n > doc_.petCount()) {
        return;
    }
    if (static_cast<int>(n) != doc_.currentPet()) {
        back_.push_back(doc_.currentPet());
        forward_.clear();
        updateNavigation();
    }
    moveTo(static_cast<int>(n));
}

void Form1::onGoShinkaType(int k) {
    goToPetShownIn(Combo_ShinkaType[static_cast<std::size_t>(k)]);
}
void Form1::onGoLSShinka(int k) {
    goToPetShownIn(Combo_LSShinka[static_cast<std::size_t>(k)]);
}

void Form1::onFrameCellClicked(int slot) {
    doc_.setSelPath({});
    const auto path = dialogs_.openFile(this, FilterPictures);
    if (!path) {
        return;
    }
    doc_.setSelPath(path->toStdString());
    if (!LoadPictureFile(*path, Picture1, FileKinds::RegularOnly)) {
        doc_.setSelPath({}); // unreadable pictures are ignored without a message
        return;
    }
    storePicture(slot);
}

void Form1::storePicture(int slot) {
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())];
    StoreFrame(Picture1, image, slot);
    ownChange([&] {
        doc_.setFrame(doc_.currentPet(), slot, frameOf(image, slot),
                      stepName("画像の取り込み", slot));
    });
    // The cell shows the picture as read until the pet is shown again.
    Image_Pet[static_cast<std::size_t>(slot)]->setPicture(Picture1.image());
}

void Form1::importPictureFile(int slot, const QString& path) {
    // Dropped pictures follow the rules of the import dialog's.
    if (LoadPictureFile(path, Picture1, FileKinds::RegularOnly)) {
        storePicture(slot);
    }
}

void Form1::storeFrame(int slot, const FrameData& frame, const QString& what) {
    doc_.setFrame(doc_.currentPet(), slot, frame, what);
}

QMenu* Form1::cellMenu(int slot) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CellMenu"));
    const auto add = [&](const char* name, const char* text, auto&& run) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
    };
    add("mnuPaint", "ドット編集...", [this, slot] { openPainter(slot); });
    add("mnuImport", "画像から取り込み...", [this, slot] { onFrameCellClicked(slot); });
    add("mnuExport", "画像として保存...", [this, slot] { exportFrame(slot); });
    add("mnuCopy", "コピー", [this, slot] { copyFrame(slot); });
    add("mnuPaste", "貼り付け", [this, slot] { pasteFrame(slot, false); });
    add("mnuPasteMirrored", "左右反転して貼り付け", [this, slot] { pasteFrame(slot, true); });
    add("mnuClear", "消去", [this, slot] { clearFrameAt(slot); });
    menu->addSeparator();
    menu->addAction(mnuSaveFrameSheet);
    menu->addAction(mnuImportFrameSheet);
    return menu;
}

void Form1::openPainter(int slot) {
    setEnabled(false);
    (new FramePainter(*this, doc_, dialogs_, slot, [this] { enableAndFocusPetNumber(); }))->load();
}

QMimeData* Form1::frameMime(int slot) const {
    const FrameData frame =
        frameOf(doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], slot);
    auto* mime = new QMimeData;
    mime->setData(FrameMime, QByteArray(reinterpret_cast<const char*>(frame.data()), FrameBytes));
    mime->setImageData(frameImage(frame));
    return mime;
}

void Form1::copyFrame(int slot) {
    QGuiApplication::clipboard()->setMimeData(frameMime(slot));
}

void Form1::pasteFrame(int slot, bool mirrored) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) {
        return;
    }
    FrameData frame;
    if (const QByteArray own = mime->data(FrameMime); own.size() == FrameBytes) {
        std::copy_n(own.constData(), FrameBytes, reinterpret_cast<char*>(frame.data()));
    } else if (mime->hasImage()) {
        // Any other picture: the rules of a picture file's import.
        Picture1.setPicture(qvariant_cast<QImage>(mime->imageData()));
        ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())];
        StoreFrame(Picture1, image, slot);
        frame = frameOf(image, slot);
    } else {
        return;
    }
    if (mirrored) {
        mirrorLeftRight(frame);
    }
    storeFrame(slot, frame, stepName(mirrored ? "左右反転して貼り付け" : "貼り付け", slot));
}

void Form1::clearFrameAt(int slot) {
    FrameData frame =
        frameOf(doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], slot);
    clearFrame(frame);
    storeFrame(slot, frame, stepName("消去", slot));
}

void Form1::dropCell(int toSlot, int fromSlot, bool swap) {
    const int pet = doc_.currentPet();
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
    const FrameData from = frameOf(image, fromSlot);
    if (swap) {
        putFrame(image, fromSlot, frameOf(image, toSlot));
        putFrame(image, toSlot, from);
        doc_.setImage(pet, image, QStringLiteral("コマの入れ替え"));
    } else {
        storeFrame(toSlot, from, stepName("コマのコピー", toSlot));
    }
}

void Form1::copyAllFrames() {
    const ImageBlock& image = doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())];
    auto* mime = new QMimeData;
    mime->setData(PetFramesMime,
                  QByteArray(reinterpret_cast<const char*>(image.data()), ImageBytes));
    mime->setImageData(renderPetRow(image, 1));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void Form1::pasteAllFrames() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) {
        return;
    }
    const int pet = doc_.currentPet();
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
    if (const QByteArray own = mime->data(PetFramesMime); own.size() == ImageBytes) {
        std::copy_n(own.constData(), ImageBytes, reinterpret_cast<char*>(image.data()));
    } else if (!mime->hasImage() || !putPetRow(image, qvariant_cast<QImage>(mime->imageData()))) {
        return;
    }
    doc_.setImage(pet, image, QStringLiteral("すべて貼り付け"));
}

bool Form1::putPetRow(ImageBlock& image, const QImage& row) const {
    const auto frames = readPetRow(row);
    if (!frames) {
        return false;
    }
    for (int s = 0; s < FrameCount; ++s) {
        putFrame(image, s, (*frames)[static_cast<std::size_t>(s)]);
    }
    return true;
}

void Form1::exportFrame(int slot) {
    const auto path =
        dialogs_.savePicture(this, QStringLiteral("pet%1-%2.png").arg(doc_.currentPet()).arg(slot));
    if (!path) {
        return;
    }
    const auto format = frameFileFormatFor(*path);
    if (!format) {
        dialogs_.showError(this, QStringLiteral("「%1」は保存できる画像の形式ではありません"
                                                "（.png、.bmp、.mmp のどれかにしてください）。")
                                     .arg(QFileInfo(*path).fileName()));
        return;
    }
    const auto bytes = encodeFrame(
        doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], slot, *format);
    const Result<void> saved =
        bytes ? saveFileAtomically(*path, *bytes) : Result<void>(bytes.error());
    if (!saved) {
        dialogs_.showError(this, saveFailedText(*path, saved.error()));
    }
}

void Form1::saveFrameSheet() {
    const auto path =
        dialogs_.savePicture(this, QStringLiteral("pet%1.png").arg(doc_.currentPet()));
    if (!path) {
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage row =
        renderPetRow(doc_.pets().PetImage[static_cast<std::size_t>(doc_.currentPet())], SheetScale);
    const bool bmp = path->endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (!row.save(&buffer, bmp ? "BMP" : "PNG")) {
        return;
    }
    if (const Result<void> saved = saveFileAtomically(*path, bytes); !saved) {
        dialogs_.showError(this, saveFailedText(*path, saved.error()));
    }
}

void Form1::importFrameSheet() {
    const auto path = dialogs_.openFile(this, FilterPictures);
    if (!path) {
        return;
    }
    const int pet = doc_.currentPet();
    ImageBlock image = doc_.pets().PetImage[static_cast<std::size_t>(pet)];
    const Result<QImage> picture = loadPicture(*path, FileKinds::RegularOnly);
    if (!picture || !putPetRow(image, *picture)) {
        dialogs_.showError(this, QStringLiteral("「%1」はコマ一覧の画像として読めません"
                                                "（横に 9 コマ並んだ 144×16 の整数倍の画像です）。")
                                     .arg(QFileInfo(*path).fileName()));
        return;
    }
    doc_.setImage(pet, image, QStringLiteral("コマ一覧の画像から取り込み"));
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (isEnabled() && !droppedLocalFile(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void Form1::dropEvent(QDropEvent* event) {
    const QString path = droppedLocalFile(*event->mimeData());
    if (!isEnabled() || path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    (void)openCharaFile(path);
}

bool Form1::ReadCharaFile() {
    // Asked before the dialog, as the other ways of opening a file ask
    // before reading it.
    if (!mayDropChanges()) {
        return false;
    }
    doc_.setSelPath({});
    const auto path = dialogs_.openFile(this, FilterCharaFiles);
    if (!path) {
        return false;
    }
    doc_.setSelPath(path->toStdString());
    return readFile(*path);
}

bool Form1::openCharaFile(const QString& path) {
    return mayDropChanges() && readFile(path);
}

bool Form1::readFile(const QString& path) {
    // On success the window follows the document: lists refilled, pet 1.
    if (const Result<void> read = doc_.open(path); !read) {
        dialogs_.showError(this, QStringLiteral("ファイル「%1」を開けませんでした。\n%2")
                                     .arg(QFileInfo(path).fileName(), errorText(read.error())));
        return false;
    }
    return true;
}

void Form1::onOpen() {
    (void)ReadCharaFile();
}

bool Form1::saveTo(const QString& path) {
    // Asked before saving: afterwards a file is there either way.
    const bool hadFile = QFileInfo(path).isFile();
    std::optional<Result<void>> result;
    ownChange([&] { result = doc_.save(path); }); // record lengths: nothing to show
    const Result<void>& saved = *result;
    if (saved) {
        return true;
    }
    dialogs_.showError(this, saveFailedText(path, saved.error(), hadFile));
    // Only the folder's sync failed: the new file is in place, the old one gone.
    return saved.error().kind == ErrorKind::NotConfirmedOnDisk;
}

bool Form1::onSaveAs() {
    const auto path =
        dialogs_.saveFile(this, FilterCharaFiles, QString::fromStdString(doc_.dataPath()));
    if (!path) {
        return false;
    }
    doc_.setSelPath(path->toStdString());
    return saveTo(*path);
}

bool Form1::onOverwriteSave() {
    if (doc_.dataPath().empty()) {
        return onSaveAs();
    }
    return saveTo(QString::fromStdString(doc_.dataPath()));
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!mayClose(this) || !mayDropChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the program at once, with every other window.
    QCoreApplication::quit();
}

} // namespace mokorin::ui
