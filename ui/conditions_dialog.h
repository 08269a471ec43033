#pragma once
// The evolution conditions dialog (Form2): edits the three evolution
// conditions of the current pet on a private copy of its parameter block.

#include "data/pet_table.h"
#include "ui/toolkit/secondary_window.h"

#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class SelectList;

class Form2 : public SecondaryWindow {
    Q_OBJECT
  public:
    // A window of its own above `main`; it deletes itself when closed and
    // then runs `giveBack`.
    Form2(QWidget& main, PetDocument& doc, std::function<void()> giveBack);
    // Centres, fills the lists, copies the pet's block, shows the
    // conditions, becomes visible with the focus on "設定する".
    void load();

    // Sets the selection of all 45 lists from WorkParam.
    void ShowConditions();

    // The copy being edited; the pet table is untouched until the commit.
    const ParamBlock& workParam() const { return WorkParam; }

  private:
    // One of the fifteen lists of a condition entry: its group, its place
    // and the field it shows.
    struct ListKind;
    // In the order ShowConditions sets them.
    static std::span<const ListKind> lists();

    void buildEntry(int k);
    void fillLists();
    void onChosen(const ListKind& kind, int k, int index);
    void onCommit();
    void onCancel();

    PetDocument& doc_;
    ParamBlock WorkParam{};

    std::vector<QGroupBox*> Frame1;
    // Each group holds entry k at index k.
    std::vector<SelectList*> Combo_ShinkaPet;
    std::vector<SelectList*> Combo_Chinou;
    std::vector<SelectList*> Combo_ChinouUpDown;
    std::vector<SelectList*> Combo_Kigen;
    std::vector<SelectList*> Combo_KigenUpDown;
    std::vector<SelectList*> Combo_WeightMin;
    std::vector<SelectList*> Combo_WeightMax;
    std::vector<SelectList*> Combo_WeightInOut;
    std::vector<SelectList*> Combo_OnakaMin;
    std::vector<SelectList*> Combo_OnakaMax;
    std::vector<SelectList*> Combo_OnakaInOut;
    std::vector<SelectList*> Combo_Sick;
    std::vector<SelectList*> Combo_SickUpDown;
    std::vector<SelectList*> Combo_Unchi;
    std::vector<SelectList*> Combo_UnchiUpDown;
    QPushButton* Command1 = nullptr; // 設定する
    QPushButton* Command2 = nullptr; // キャンセル
};

} // namespace mokorin::ui
