#pragma once
// The evolution conditions dialog (Form2): edits the three evolution
// conditions of the current pet on a private copy of its parameter block.

#include "data/module1.h"

#include <QWidget>

#include <span>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;

namespace mokorin::ui {

class Form1;
class SelectList;

class Form2 : public QWidget {
    Q_OBJECT
  public:
    // A window of its own above `main`; it deletes itself when closed.
    Form2(Form1& main, Module1& doc);
    // Centres, fills the lists, copies the pet's block, shows the
    // conditions, becomes visible with the focus on "設定する".
    void load();

    // Sets the selection of all 45 lists from WorkParam.
    void ShowConditions();

    // The copy being edited; the pet table is untouched until the commit.
    const ParamBlock& workParam() const { return WorkParam; }

  protected:
    void closeEvent(QCloseEvent* event) override;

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

    Form1& main_;
    Module1& doc_;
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
