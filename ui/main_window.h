#pragma once
// The main editor window (Form1): one pet at a time, every field written
// into the document the moment its control changes; it follows the
// document's signals for changes made elsewhere (other windows, undo).

#include "data/field_map.h"
#include "data/pet_rules.h"
#include "data/pet_table.h"
#include "document/document_change.h"
#include "document/navigator.h"
#include "frames/frame_edit.h"
#include "frames/work_picture.h"
#include "ui/frame_cell.h"
#include "ui/toolkit/select_list.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTimer;
class QMenu;
class QMimeData;
class QPushButton;

namespace mokorin {
class PetDocument;
class RecoveryKeeper;
struct OrphanRecovery;
struct CatalogueChoice;
} // namespace mokorin

namespace mokorin::ui {

class PictureCell;
class ProblemListWindow;
class SharedEntries;
class UserDialogs;
struct CatalogueOffer;
struct CatalogueRequest;

class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    // Runs the start-up step: defaults for every pet, lists filled, pet 1
    // shown with the focus on the pet number.
    // `doc` must be new (in its start-up state).
    Form1(PetDocument& doc, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~Form1() override;

    // Sets every control from the current pet and draws its nine frames.
    void ShowPet();
    // Refills the ten pet-number lists for the current PetCount; selects nothing.
    void RebuildPetLists();
    // Makes the window visible and gives the pet number list the focus.
    void showAndFocusPetNumber();
    // What every secondary window does when it closes: enable this window
    // and put the focus on the pet number list.
    void enableAndFocusPetNumber();
    // After RebuildPetLists: pet 1 becomes current through the pet number
    // list's own handler.
    void makeFirstPetCurrent();

    PetDocument& document() { return doc_; }
    Navigator& navigator() { return navigator_; }
    SelectList* petNumberList() const { return Combo_Petnum; }
    const PictureCell* frameCell(int slot) const {
        return Image_Pet[static_cast<std::size_t>(slot)];
    }

    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuOsave = nullptr;
    QAction* mnusave = nullptr;
    QAction* mnuCompare = nullptr;
    QAction* mnupetmax = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuView = nullptr;
    QAction* mnuVersion = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuCopyAllFrames = nullptr;
    QAction* mnuPasteAllFrames = nullptr;
    QAction* mnuSaveFrameSheet = nullptr;
    QAction* mnuImportFrameSheet = nullptr;
    QAction* mnuSaveAnimGif = nullptr;
    QAction* mnuOverview = nullptr;
    QAction* mnuParamTable = nullptr;
    QAction* mnuGraph = nullptr;
    QAction* mnuBack = nullptr;
    QAction* mnuForward = nullptr;
    QAction* mnuGoTo = nullptr;
    QAction* mnuDuplicatePet = nullptr;
    QAction* mnuMovePet = nullptr;
    QAction* mnuCopyPets = nullptr;
    QAction* mnuPastePets = nullptr;
    QAction* mnuProblems = nullptr;
    QAction* mnuCatalogue = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintPreview = nullptr;
    QAction* mnuNextProblem = nullptr;
    QAction* mnuPreviousProblem = nullptr;

    // The control that edits `field` of the current pet; nullptr when this
    // window shows it nowhere (a condition's values are the dialog's).
    QWidget* fieldControl(const PetField& field) const;
    // Goes to the place a problem points at: the field's control, the
    // conditions dialog, the life stone's list or the painter on the frame.
    // The pet is made current before.
    void goToPlace(const Problem& problem);
    // 「エラー n 警告 m」 in the status bar; a click opens 問題一覧.
    QLabel* problemCount() const { return problemCount_; }

    // Makes `pet` current as choosing it in the pet number list does, and
    // remembers the pet left for "戻る".
    void visit(int pet);
    void goBack();
    void goForward();
    // Another window made `pet` current itself: remember the pet left.
    void visitedElsewhere(int pet);

    // The menu of frame cell `slot` (right button, Menu key, Shift+F10); the
    // caller owns it.
    QMenu* cellMenu(int slot);
    // Picture files, frames and pets as the cell menu, the clipboard and
    // drag and drop handle them. Each change is one undo step.
    void openPainter(int slot);
    void importPictureFile(int slot, const QString& path);
    void exportFrame(int slot);
    void copyFrame(int slot);
    // The pastes read the clipboard first, which may end later.
    void pasteFrame(int slot, bool mirrored);
    void clearFrameAt(int slot);
    void copyAllFrames();
    void pasteAllFrames();
    // Whole pets, to and from this or another editor: the pets selected in
    // パラメータ一覧 while it is open with a selection, else the current
    // pet; the paste asks where, and is one undo step.
    void copyPets();
    void pastePets();
    void saveFrameSheet();
    void importFrameSheet();
    // アニメをGIFで保存: the preview's animations of the current pet.
    void exportAnimationGif();
    // カタログを書き出す: asks, then writes on a worker behind a progress
    // dialog that can cancel; catalogueWritten follows.
    void exportCatalogue();
    // 印刷 or 印刷プレビュー of the same pages.
    void printCatalogue(bool preview);
    void dropCell(int toSlot, int fromSlot, bool swap);
    // Opens a character file as "ファイルを開く" does after its dialog,
    // asking first about unsaved changes.
    bool openCharaFile(const QString& path);
    // Unsaved changes are about to be dropped: asks whether to save them.
    // True when they may go (saved, not wanted, or none); false when the
    // user cancelled or the save did not happen.
    bool mayDropChanges();
    // Offers the newest recovery left by an editor that ended without
    // saving, once this window shows: looked for off the interface thread,
    // asked about when found (the keeper's orphanLookedFor follows).
    void offerRecovery(RecoveryKeeper& keeper);
    QPushButton* Command1 = nullptr; // 条件設定

  signals:
    // A catalogue's file was written (true), or not: refused, cancelled or failed.
    void catalogueWritten(bool ok);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void addCatalogueActions(QMenu* mnuFile);
    CatalogueOffer catalogueOffer(bool printing) const;
    CatalogueChoice catalogueChoice(const CatalogueRequest& request) const;
    void askRestore(RecoveryKeeper& keeper, OrphanRecovery orphan);
    void pasteFrameFrom(const QMimeData* mime, const QString& whyNot, int pet, int slot,
                        bool mirrored);
    void pasteAllFramesFrom(const QMimeData* mime, const QString& whyNot, int pet);
    void pastePetsFrom(const QMimeData* mime, const QString& whyNot, int pet);
    std::vector<int> petsToCopy() const;
    // Reads the clipboard for a paste into the current pet, which `paste`
    // is given with what was read.
    void readClipboardForPet(const QStringList& formats,
                             std::function<void(const QMimeData*, const QString&, int pet)> paste);

    struct FixedList {
        SelectList* list;
        const PetField* field; // its caption names the step in the undo menu
    };

    void buildControls();
    void buildWeightAndSleep(QWidget* client);
    void buildEvolution(QWidget* client);
    void buildFrameCells(QWidget* client);
    void buildCaptureAndAbility(QWidget* client);
    void connectControls();
    void buildMenus();
    void updateUndoItems();

    // The current pet's values in the lists and check boxes, set quietly:
    // nothing to write back.
    void showParams();
    void showFrames();
    void onDocChange(const DocumentChange& change);
    void onDocParams(int pet);
    void onDocFrame(int pet, int slot);
    void onDocTable();
    void onDocCurrentPet(int pet);
    void fillFixedLists();

    // Handlers
    void onPetNumber(int index);
    void onFixedList(const FixedList& list, int index);
    // A pet-number field of the current pet := `value`, unless it is -1.
    void onPetWord(const PetField* field, int value);
    void onShinkaType(int k, int index);
    void onLSUse(int k, int index);
    void onLSShinka(int k, int index);
    void onCheck(int k, bool checked);
    void onPrevious();
    void onNext();
    void onGoShinkaType(int k);
    void onGoLSShinka(int k);
    void goToPetShownIn(const SelectList* list);
    void moveTo(int pet);
    // The clipboard and drag contents of frame `slot` of the current pet: its
    // 36 bytes and a black-and-white picture of it.
    QMimeData* frameMime(int slot) const;
    // Samples the work picture into `slot`, as a picture file's import does.
    void storePicture(int slot);
    // The nine frames of a row picture into `image`; false when it is none.
    bool putPetRow(ImageBlock& image, const QImage& row) const;
    void onFrameCellClicked(int slot);
    void onNew();
    void onOpen();
    // True when the file was written.
    bool onOverwriteSave();
    bool onSaveAs();
    // 他のファイルと比較: a file chosen, then the compare window over it.
    void compareWithFile();
    // The overwrite target's file name, or 無題.
    QString documentName() const;
    void updateTitle();

    void openConditionsDialog();
    void openPetCountDialog();
    void openPreviewWindow();
    void openAboutWindow();
    void buildViewMenu();
    void openOverview();
    void openGraph();
    void openParameterTable();
    ProblemListWindow* openProblems();
    void stepProblem(int step);
    void buildProblemCount();
    void countProblems();
    void goToNumber();
    void duplicatePet();
    void movePet();
    void updateNavigation();

    bool ReadCharaFile();
    bool readFile(const QString& path);
    bool saveTo(const QString& path);

    PetDocument& doc_;
    // The pets visited, for 戻る and 進む.
    Navigator navigator_;
    // Digits typed on the pet number list.
    TypedDigits typed_;
    UserDialogs& dialogs_;
    WorkPicture Picture1;
    // The pet numbers, " 1" on, and the same from " 0" (no target): the ten
    // pet-number lists show these two, refilled in one step each. Made after
    // the lists, so that they go after them: a list whose entries went first
    // would lose its selection and report it.
    SharedEntries* petNumbers_ = nullptr;
    SharedEntries* petNumbersFromZero_ = nullptr;

    SelectList* Combo_Petnum = nullptr;
    QPushButton* Command4 = nullptr; // ▲
    QPushButton* Command5 = nullptr; // ▼
    SelectList* Combo_Weight = nullptr;
    SelectList* Combo_GetupHour = nullptr;
    SelectList* Combo_GetupMin = nullptr;
    SelectList* Combo_SleepHour = nullptr;
    SelectList* Combo_SleepMin = nullptr;
    SelectList* Combo_GetRitsu = nullptr;
    SelectList* Combo_ShinkaYears = nullptr;
    SelectList* Combo_ShinkaRitsu1 = nullptr;
    SelectList* Combo_ShinkaRitsu2 = nullptr;
    SelectList* Combo_ShinkaRitsu3 = nullptr;
    SelectList* Combo_Jumyo = nullptr;
    SelectList* Combo_GetChance = nullptr;
    SelectList* Combo_Nouryoku = nullptr;
    std::vector<SelectList*> Combo_ShinkaType;
    std::vector<QPushButton*> Command_ShinkaType;
    std::vector<SelectList*> Combo_LSUse;
    std::vector<SelectList*> Combo_LSShinka;
    std::vector<QPushButton*> Command_LSShinka;
    std::vector<QCheckBox*> Check;
    std::vector<FrameCell*> Image_Pet;
    std::vector<FixedList> fixedLists_; // in the order showParams sets them
    QLabel* problemCount_ = nullptr;
};

} // namespace mokorin::ui
