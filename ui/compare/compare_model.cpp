/*
 * Keeps the comparison of two pet tables and serves it to Qt views. The matches are stored by pet
 * number less one; fillRows() derives from them the pets shown, and a view's row is turned into a
 * pet number through that list before anything is looked up. Both tables are held by reference, so
 * they must outlive the model, and whoever alters one has to call rebuild() or petChanged()
 * afterwards.
 */
#include "ui/compare/compare_model.h"

#include "frames/frame_drawing.h"
#include "ui/crisp_frame.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace mokorin::ui {

namespace {

// Small enough for a list row, large enough to tell two pets apart.
constexpr int FrameScale = 2;

} // namespace

QString matchText(PetMatch match) {
    switch (match) {
    case PetMatch::Same: return QStringLiteral("同じ");
    case PetMatch::Differs: return QStringLiteral("違う");
    case PetMatch::OnlyHere: return QStringLiteral("こちらだけ");
    case PetMatch::OnlyThere: return QStringLiteral("あちらだけ");
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new one is not handled.
    return {};
}

CompareModel::CompareModel(const PetTable& here, const PetTable& there, QObject* parent)
    : QAbstractTableModel(parent), here_(here), there_(there) {
    matches_ = comparePets(here_, there_);
    fillRows();
}

// Walking the matches in order leaves rows_ ascending, which rowOf() relies on. With Same,
// Differs, Same, OnlyThere and the filter on, the rows are pets 2 and 4.
void CompareModel::fillRows() {
    rows_.clear();
    rows_.reserve(matches_.size());
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        if (shows(matches_[i])) {
            rows_.push_back(static_cast<int>(i) + 1);
        }
    }
}

// rows_ must not change before beginResetModel(): the compare window answers that signal by
// reading its selected pets through the old rows.
void CompareModel::rebuild() {
    beginResetModel();
    matches_ = comparePets(here_, there_);
    fillRows();
    endResetModel();
}

// The upper bound is the size at the last rebuild(), so a changed number of pets needs rebuild()
// instead.
void CompareModel::petChanged(int pet) {
    if (pet < 1 || pet > pets()) {
        return;
    }
    PetMatch& match = matches_[static_cast<std::size_t>(pet - 1)];
    // Copied first, since `match` is a reference and the next line overwrites it.
    const PetMatch was = match;
    match = comparePet(here_, there_, pet);
    if (shows(was) != shows(match)) {
        // A row comes or goes: the view keeps its selection by pet, not by row.
        beginResetModel();
        fillRows();
        endResetModel();
        return;
    }
    if (const int row = rowOf(pet); row >= 0) {
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    }
}

void CompareModel::setOnlyDifferences(bool only) {
    // Setting the same value again causes no reset.
    if (only == onlyDifferences_) {
        return;
    }
    beginResetModel();
    onlyDifferences_ = only;
    fillRows();
    endResetModel();
}

int CompareModel::rowOf(int pet) const {
    // Binary search for the first shown pet not below `pet`. With rows 2 and 4, pet 4 gives row 1,
    // while pet 3 also lands on 4, is not equal and gives -1.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), pet);
    return it != rows_.end() && *it == pet ? static_cast<int>(it - rows_.begin()) : -1;
}

// Counts the matches, not the rows, so the filter does not alter the result.
int CompareModel::count(PetMatch match) const {
    return static_cast<int>(std::count(matches_.begin(), matches_.end(), match));
}

// A flat table: a valid parent is a cell, and cells have no children.
int CompareModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CompareModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QIcon CompareModel::frontFrame(const PetTable& table, int pet) const {
    // A pet past this table's end has no picture; data() turns the null icon into an empty value.
    if (pet > table.PetCount) {
        return {};
    }
    FrameData frame{};
    const ImageBlock& image = table.PetImage[static_cast<std::size_t>(pet)];
    std::copy_n(image.begin() + frameOffset(0), FrameBytes, frame.begin());
    return frameIcon(frame, FrameScale);
}

QVariant CompareModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int pet = petAt(index.row());
    const PetMatch match = matchOf(pet);
    switch (index.column()) {
    case Number:
        if (role == Qt::DisplayRole) {
            return pet;
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        break;
    case Match:
        if (role == Qt::DisplayRole) {
            return matchText(match);
        }
        if (role == Qt::ForegroundRole && match != PetMatch::Same) {
            return QBrush(QColor(0xC0, 0, 0));
        }
        break;
    case Here:
    case There:
        if (role == Qt::DecorationRole) {
            const QIcon icon = frontFrame(index.column() == Here ? here_ : there_, pet);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        break;
    default: break;
    }
    return {};
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Number: return QStringLiteral("番号");
    case Match: return QStringLiteral("比較");
    case Here: return QStringLiteral("こちら");
    case There: return QStringLiteral("あちら");
    default: return {};
    }
}

} // namespace mokorin::ui
