#pragma once
// The parameter table's rows and columns over the document: one row per pet
// 1..PetCount, the number (with a mark when the pet has problems) and the
// front frame, then every parameter column.
// Edits go through the document, one undo step each; the model follows the
// document's notices like every other view. The proxy sorts by value (the
// number breaking ties) and keeps the rows a filter accepts.

#include "ui/parameter_columns.h"
#include "ui/table_filter.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QSortFilterProxyModel>

#include <vector>

namespace mokorin {
class PetDocument;
class ProblemModel;
} // namespace mokorin

namespace mokorin::ui {

class ParameterTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int NumberColumn = 0;
    static constexpr int FrameColumn = 1;
    static constexpr int FirstParam = 2;
    // The value as stored (the pet for the number and frame columns).
    static constexpr int ValueRole = Qt::UserRole + 1;
    // True for a value its list cannot show (only a file brings one).
    static constexpr int OutsideListRole = Qt::UserRole + 2;

    explicit ParameterTableModel(PetDocument& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // nullptr for the number and the frame.
    const ParamColumn* paramColumn(int column) const;
    static int petOfRow(int row) { return row + 1; }
    PetDocument& document() const { return doc_; }

  private:
    void paramsChanged(int pet);
    void frameChanged(int pet, int slot);
    void currentChanged(int pet);
    void reset();
    const QIcon& frame(int pet) const;

    PetDocument& doc_;
    ProblemModel& problems_;
    const std::vector<ParamColumn>& columns_;
    mutable std::vector<QIcon> frames_; // by pet; null = draw again
    int current_ = 0;
};

// Rows stay where they are while the document changes, as in a spreadsheet:
// they are sorted and filtered again only when the user sorts (a header
// click) or changes the filter. Until then the sorted column's header is
// marked while its order no longer holds.
class ParameterTableProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    // What the sorted column's header shows after its caption while the
    // rows are out of order.
    static inline const QString StaleMark = QStringLiteral("※");

    explicit ParameterTableProxy(ParameterTableModel& model, QObject* parent = nullptr);
    // Applies `filter` and places every row again.
    void setTableFilter(TableFilter filter);
    // Sorts and filters every row again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Whether the rows shown are out of the sorted column's order.
    bool orderIsStale() const { return stale_; }

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    // Looks again whether the rows are in order, once per burst of changes.
    void checkOrderLater();
    void checkOrder();

    ParameterTableModel& model_;
    TableFilter filter_;
    bool stale_ = false;
    bool checkPending_ = false;
};

} // namespace mokorin::ui
