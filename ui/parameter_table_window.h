#pragma once
// パラメータ一覧: every pet in one table, a column for each field the main
// window and the conditions dialog edit. Sort by any column, filter by
// conditions, edit in place, set one field for many pets, copy and paste
// with spreadsheets (tab-separated text with a header row). Every change is
// one undo step of the document; a double-click or Enter goes to the pet.

#include "data/result.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace mokorin {
class PetDocument;
}

namespace mokorin::ui {

class ParameterTableModel;
class ParameterTableProxy;
class UserDialogs;
struct ParamColumn;

class ParameterTableWindow : public QWidget {
    Q_OBJECT
  public:
    // Opens the table over `main`, or brings the open one to the front.
    static ParameterTableWindow* showSingle(PetDocument& doc, UserDialogs& dialogs, QWidget& main);
    static ParameterTableWindow* current();

    QTableView* view() const { return view_; }
    const PetDocument& document() const { return doc_; }
    ParameterTableModel* model() const { return model_; }
    ParameterTableProxy* proxy() const { return proxy_; }

    void setFilterText(const QString& text);
    // The selected cells as tab-separated text with a header row.
    QString selectionText() const;
    // Pastes tab- or comma-separated text onto the selection; false (with a
    // message, nothing changed) when any cell is refused.
    bool pasteText(const QString& text);
    void copySelection();
    void pasteClipboard();
    // Asks for one value of the current column and sets it for every
    // selected pet; or sets the pet references of the column to 0.
    void setSelectedPets();
    void clearSelectedReferences();
    // The pets of the selected rows, in the order the table shows them (the
    // current row's when none is selected).
    std::vector<int> selectedPets() const;
    // The pets the filter lets through, in the order shown; empty without a
    // filter.
    std::vector<int> filteredPets() const;

  signals:
    void petChosen(int pet);

  protected:
    // Esc closes the window as its close box does; while a cell is edited
    // the editor takes it and only the edit is cancelled.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ParameterTableWindow(PetDocument& doc, UserDialogs& dialogs, QWidget& main);
    void applyFilter();
    void sizeColumns();
    void updateCount();
    void updateBatchActions();
    // The pet shown in row `row` of the table as sorted and filtered.
    int petAtRow(int row) const;
    // `column` := `value` for every pet of `pets`, as one step.
    void setForSelectedPets(const ParamColumn& column, const std::vector<int>& pets, int value,
                            const QString& what);
    const ParamColumn* currentColumn() const;
    void refuse(const QString& text);
    // A paste refused: `error` worded as the table's (BadPaste); false.
    bool refuse(Error error);

    PetDocument& doc_;
    UserDialogs& dialogs_;
    ParameterTableModel* model_ = nullptr;
    ParameterTableProxy* proxy_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* filterError_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* batchSet_ = nullptr;
    QPushButton* batchNone_ = nullptr;
    static inline QPointer<ParameterTableWindow> open_;
};

} // namespace mokorin::ui
