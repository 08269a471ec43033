/*
 * Presents a document's pets as a table that can be sorted and filtered, one row per pet, with its
 * number, a small picture and its parameters. The model keeps no parameter values: data reads them
 * from the document, setData writes through setField, and the document's changed signal comes back
 * as dataChanged or a reset. The proxy on top does not sort again when values change; it checks
 * whether the rows are still in order and marks the sorted header if not. Rows count from 0 and
 * pets from 1.
 */
#include "ui/parameter_table_model.h"

#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "document/problem_model.h"
#include "frames/frame_drawing.h"
#include "frames/frame_edit.h"
#include "ui/crisp_frame.h"
#include "ui/problem_mark.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <utility>

namespace mokorin::ui {

namespace {
constexpr int FrameScale = 2;
constexpr int MarkSide = 10;
} // namespace

// frames_ gets MaxPet + 1 places so that a pet's number is its index, with place 0 spare.
ParameterTableModel::ParameterTableModel(PetDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc), problems_(ProblemModel::of(doc)),
      columns_(parameterColumns()), frames_(static_cast<std::size_t>(MaxPet) + 1),
      current_(doc.currentPet()) {
    connect(&doc_, &PetDocument::changed, this, [this](const DocumentChange& change) {
        using C = DocumentChange;
        // A reset makes the views read everything again, so the finer updates below are skipped.
        if (change.reshapes()) {
            reset();
            return;
        }
        if (change.has(C::Params)) {
            paramsChanged(change.pet);
        }
        change.forEachSlot([&](int slot) { frameChanged(change.pet, slot); });
        if (change.has(C::CurrentPet)) {
            currentChanged(change.pet);
        }
    });
    connect(&problems_, &ProblemModel::changed, this, [this](const std::vector<int>& pets) {
        for (const int pet : pets) {
            if (pet >= 1 && pet <= rowCount()) {
                const QModelIndex number = index(pet - 1, NumberColumn);
                emit dataChanged(number, number, {Qt::DecorationRole, Qt::ToolTipRole});
            }
        }
    });
}

int ParameterTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : doc_.petCount();
}

int ParameterTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FirstParam + static_cast<int>(columns_.size());
}

// Gives nullptr for the number and picture columns, and for an invalid index, whose column is -1.
const ParamColumn* ParameterTableModel::paramColumn(int column) const {
    const int i = column - FirstParam;
    return i >= 0 && i < static_cast<int>(columns_.size()) ? &columns_[static_cast<std::size_t>(i)]
                                                           : nullptr;
}

// Pictures are drawn on first request; a null icon means not drawn yet. frameChanged and reset put
// the null icon back so that the next request draws again.
const QIcon& ParameterTableModel::frame(int pet) const {
    QIcon& cached = frames_[static_cast<std::size_t>(pet)];
    if (cached.isNull()) {
        cached =
            frameIcon(frameOf(doc_.pets().PetImage[static_cast<std::size_t>(pet)], 0), FrameScale);
    }
    return cached;
}

QVariant ParameterTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int pet = petOfRow(index.row());
    const ParamColumn* column = paramColumn(index.column());
    if (!column) {
        // Sorting by the number or the picture column therefore goes by pet number.
        if (role == ValueRole) {
            return pet;
        }
        if (index.column() == NumberColumn) {
            if (role == Qt::DisplayRole) {
                return pet;
            }
            if (role == Qt::FontRole && pet == current_) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            if (role == Qt::TextAlignmentRole) {
                return int(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (role == Qt::DecorationRole) {
                const std::optional<Severity> worst = problems_.worstOf(pet);
                return worst ? QVariant(problemMarkPixmap(*worst, MarkSide)) : QVariant();
            }
            if (role == Qt::ToolTipRole) {
                const std::vector<Problem>& problems = problems_.problemsOf(pet);
                return problems.empty() ? QVariant() : problemLines(doc_.pets(), problems);
            }
        } else if (role == Qt::DecorationRole) {
            return frame(pet);
        }
        return {};
    }
    const int value = fieldValue(doc_.pets(), pet, *column->field);
    // A stored value may lie outside the field's list. It is shown as it is, in red with a tool
    // tip, and not corrected.
    const bool outside = !inFieldRange(*column->field, value, doc_.petCount());
    switch (role) {
    case ValueRole: return value;
    case OutsideListRole: return outside;
    case Qt::EditRole: return value;
    case Qt::DisplayRole:
        // A check column gives a check state and no text; the others give text and no check state,
        // so no box appears beside them.
        return column->show == ColumnShow::Check ? QVariant()
                                                 : QVariant(columnText(*column, value));
    case Qt::CheckStateRole:
        return column->show == ColumnShow::Check ? QVariant(value ? Qt::Checked : Qt::Unchecked)
                                                 : QVariant();
    case Qt::TextAlignmentRole:
        return column->show == ColumnShow::Numbers ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: return outside ? QVariant(QBrush(QColor(255, 214, 214))) : QVariant();
    case Qt::ForegroundRole: return outside ? QVariant(QBrush(QColor(160, 0, 0))) : QVariant();
    case Qt::ToolTipRole:
        if (outside) {
            const ValueRange r = fieldRange(*column->field, doc_.petCount());
            return QStringLiteral("%1: 一覧にない値 %2（%3〜%4 の外）。ファイルのまま残します。")
                .arg(column->caption)
                .arg(value)
                .arg(r.low)
                .arg(r.high);
        }
        return {};
    default: return {};
    }
}

QVariant ParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (section == NumberColumn) {
        return QStringLiteral("番号");
    }
    if (section == FrameColumn) {
        return QStringLiteral("正面");
    }
    const ParamColumn* column = paramColumn(section);
    return column ? column->caption : QVariant();
}

Qt::ItemFlags ParameterTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (const ParamColumn* column = paramColumn(index.column())) {
        f |= column->show == ColumnShow::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return f;
}

bool ParameterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const ParamColumn* column = paramColumn(index.column());
    if (!column || !index.isValid()) {
        return false;
    }
    int v = 0;
    if (role == Qt::CheckStateRole && column->show == ColumnShow::Check) {
        v = value.value<Qt::CheckState>() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole) {
        bool ok = false;
        v = value.toInt(&ok);
        if (!ok) {
            return false;
        }
    } else {
        return false;
    }
    const int pet = petOfRow(index.row());
    // New input outside the list is refused, although such values already stored are kept. An
    // unchanged value is refused as well, so it causes no change in the document.
    if (!inFieldRange(*column->field, v, doc_.petCount()) ||
        v == fieldValue(doc_.pets(), pet, *column->field)) {
        return false;
    }
    // No dataChanged is sent here: paramsChanged sends it when the document reports the change.
    setField(doc_, pet, *column->field, v);
    return true;
}

void ParameterTableModel::paramsChanged(int pet) {
    if (pet >= 1 && pet <= doc_.petCount()) {
        // The field that changed is not passed in, so all parameter cells of the row are
        // announced.
        emit dataChanged(index(pet - 1, FirstParam), index(pet - 1, columnCount() - 1));
    }
}

// The picture column draws slot 0, so a change in another slot cannot alter it. The cached icon is
// dropped before the signal, since a view may ask for the new one while the signal is being sent.
void ParameterTableModel::frameChanged(int pet, int slot) {
    if (slot != 0) {
        return;
    }
    frames_[static_cast<std::size_t>(pet)] = QIcon();
    if (pet >= 1 && pet <= doc_.petCount()) {
        const QModelIndex cell = index(pet - 1, FrameColumn);
        emit dataChanged(cell, cell, {Qt::DecorationRole});
    }
}

void ParameterTableModel::currentChanged(int pet) {
    // Replaced before the signals, because data compares with current_ when a view asks for the
    // font again. Both rows are announced: one loses its bold number, the other gets it.
    const int before = std::exchange(current_, pet);
    for (const int p : {before, pet}) {
        if (p >= 1 && p <= doc_.petCount()) {
            const QModelIndex cell = index(p - 1, NumberColumn);
            emit dataChanged(cell, cell, {Qt::FontRole});
        }
    }
}

void ParameterTableModel::reset() {
    beginResetModel();
    // Icons and current pet are renewed inside the reset, so a view reading after endResetModel
    // finds nothing of the old table.
    std::fill(frames_.begin(), frames_.end(), QIcon());
    current_ = doc_.currentPet();
    endResetModel();
}

ParameterTableProxy::ParameterTableProxy(ParameterTableModel& model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model) {
    // With dynamic sorting an edited row would jump to a new place at once. Rows now keep their
    // places until sort or setTableFilter runs.
    setDynamicSortFilter(false);
    setSourceModel(&model);
    setSortRole(ParameterTableModel::ValueRole);
    connect(&model, &QAbstractItemModel::dataChanged, this, &ParameterTableProxy::checkOrderLater);
    // A new count or table is sorted afresh.
    connect(this, &QAbstractItemModel::modelReset, this, &ParameterTableProxy::checkOrder);
}

void ParameterTableProxy::setTableFilter(TableFilter filter) {
    filter_ = std::move(filter);
    // Not invalidateFilter(): without dynamic sorting it would add the rows
    // it lets in at the end.
    invalidate();
    checkOrder();
}

void ParameterTableProxy::sort(int column, Qt::SortOrder order) {
    QSortFilterProxyModel::sort(column, order);
    // Rows an edit took out of the filter's reach go now too.
    invalidate();
    checkOrder();
}

QVariant ParameterTableProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (stale_ && orientation == Qt::Horizontal && section == sortColumn()) {
        if (role == Qt::DisplayRole) {
            return QSortFilterProxyModel::headerData(section, orientation, role).toString() +
                   StaleMark;
        }
        if (role == Qt::ToolTipRole) {
            return QStringLiteral("並べ替えた後に値が変わり、この列の順になっていない行があります。"
                                  "見出しをクリックすると並べ替えます。");
        }
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

// One action can send many dataChanged signals in a row. checkPending_ lets the first queue a
// single check, which runs from the event loop afterwards.
void ParameterTableProxy::checkOrderLater() {
    if (!checkPending_) {
        checkPending_ = true;
        QMetaObject::invokeMethod(this, &ParameterTableProxy::checkOrder, Qt::QueuedConnection);
    }
}

void ParameterTableProxy::checkOrder() {
    checkPending_ = false;
    bool stale = false;
    const int column = sortColumn();
    // sortColumn is -1 while no column is sorted, and then nothing can be out of order.
    if (column >= 0) {
        for (int row = 0; row + 1 < rowCount() && !stale; ++row) {
            const QModelIndex above = mapToSource(index(row, column));
            const QModelIndex below = mapToSource(index(row + 1, column));
            // Comparing neighbours is enough. In an ascending column 3, 7, 5 the pair 7 and 5 asks
            // lessThan(5, 7), which is true, so the order is stale; descending order swaps the
            // arguments.
            stale =
                sortOrder() == Qt::AscendingOrder ? lessThan(below, above) : lessThan(above, below);
        }
    }
    // Headers are announced when the state flips, not after each check.
    if (stale != stale_) {
        stale_ = stale;
        // Every header: the mark may have been on a column no longer sorted.
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

bool ParameterTableProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return filter_.empty() ||
           filter_.accepts(model_.document().pets(), ParameterTableModel::petOfRow(sourceRow));
}

// Compares the stored numbers, not the shown text, so 9 comes before 10 and words sort by their
// values.
bool ParameterTableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int a = left.data(ParameterTableModel::ValueRole).toInt();
    const int b = right.data(ParameterTableModel::ValueRole).toInt();
    if (a != b) {
        return a < b;
    }
    // Equal values keep the pets' order whichever way the column is sorted.
    const bool byNumber = left.row() < right.row();
    // A descending sort asks with the sides swapped, so the tie break is turned round too: pets 2
    // and 5 with equal values stay in that order either way.
    return sortOrder() == Qt::AscendingOrder ? byNumber : !byNumber;
}

} // namespace mokorin::ui
