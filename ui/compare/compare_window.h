#pragma once
// 他のファイルと比較: another character file beside the open document, read
// only. It follows the document through its notices and the other file
// through a file watcher: a change on disk is offered for reading again in a
// bar, never by a box of its own; a failed read keeps the last good copy.
// Values, frames and whole pets are taken into the document, one undo step
// each.

#include "data/pet_merge.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileInfo;
class QFileSystemWatcher;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace mokorin {
class PetDocument;
struct DocumentChange;
} // namespace mokorin

namespace mokorin::ui {

class CompareModel;
class UserDialogs;

class CompareWindow : public QWidget {
    Q_OBJECT
  public:
    // Reads `path` and compares it with `doc` in a window over `main`, or in
    // the open one. A file that cannot be read is reported through `dialogs`
    // and opens nothing (nullptr).
    static CompareWindow* showSingle(PetDocument& doc, UserDialogs& dialogs, QWidget& main,
                                     const QString& path);
    static CompareWindow* current();
    ~CompareWindow() override;

    const PetTable& other() const { return *other_; }
    CompareModel& model() const { return *model_; }
    QTableView* petList() const { return pets_; }
    QTreeWidget* fieldList() const { return fields_; }
    // The bar that offers to read the other file again, and its text.
    QWidget* reloadBar() const { return reloadBar_; }
    QString reloadText() const;

    // The pet whose differences are shown; 0 for none.
    int chosenPet() const { return chosenPet_; }
    void choosePet(int pet);
    void chooseFrame(int slot);

    // The actions of the buttons, on the chosen pet or the selected pets.
    void takeValues();
    void takeFrame();
    void takePet();
    void takeSelectedPets();
    // Reads the other file again; false, with the reason in the bar, when it
    // cannot be read.
    bool reload();

  protected:
    // Esc closes the window as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    CompareWindow(PetDocument& doc, UserDialogs& dialogs, QWidget& main);
    // `stamp`: the file as it was just before `table` was read from it.
    void compareWith(const QString& path, std::unique_ptr<PetTable> table, const QFileInfo& stamp);
    void build();
    QWidget* buildPetSide();
    QWidget* buildDetailSide();
    void onDocChange(const DocumentChange& change);
    void onDiskChange(bool fileItself);
    void watch();
    void showCounts();
    // The chosen pet's fields and frames, and which actions it allows.
    void showPet();
    void showFields();
    void showFrames();
    void updateActions();
    std::vector<int> selectedPets() const;
    RefChoice refChoice() const;
    // Whether a pet only the other file has can be placed at its number.
    bool placeable(int pet) const;

    PetDocument& doc_;
    UserDialogs& dialogs_;
    QString path_;
    std::unique_ptr<PetTable> other_;
    QDateTime readStamp_; // the file's modification time when last read
    qint64 readSize_ = -1;
    CompareModel* model_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    int chosenPet_ = 0;
    std::vector<int> keptSelection_; // the selected pets across a reset of the list

    QLabel* fileLabel_ = nullptr;
    QLabel* counts_ = nullptr;
    QWidget* reloadBar_ = nullptr;
    QLabel* reloadLabel_ = nullptr;
    QCheckBox* onlyDifferences_ = nullptr;
    QTableView* pets_ = nullptr;
    QComboBox* refs_ = nullptr;
    QPushButton* takePet_ = nullptr;
    QPushButton* takeSelected_ = nullptr;
    QLabel* petTitle_ = nullptr;
    QTreeWidget* fields_ = nullptr;
    QPushButton* takeValues_ = nullptr;
    QButtonGroup* frameGroup_ = nullptr;
    std::array<QToolButton*, FrameCount> frames_{};
    QPushButton* takeFrame_ = nullptr;
    static inline QPointer<CompareWindow> open_;
};

} // namespace mokorin::ui
