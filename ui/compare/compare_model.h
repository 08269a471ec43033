#pragma once
// The compare window's list: every pet number of either file, its match
// (data/pet_compare.h) and both front frames, or only the pets that differ.
// It reads both tables and keeps nothing of them but the matches.

#include "data/pet_compare.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace mokorin::ui {

class CompareModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Number, Match, Here, There, ColumnCount };

    CompareModel(const PetTable& here, const PetTable& there, QObject* parent = nullptr);

    // Every pet classified again: a new table on either side, or a count.
    void rebuild();
    // One pet of this file changed.
    void petChanged(int pet);
    // Shows only the pets that are not the same.
    void setOnlyDifferences(bool only);
    bool onlyDifferences() const { return onlyDifferences_; }

    int petAt(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The row of `pet`; -1 when the filter hides it or it is in neither file.
    int rowOf(int pet) const;
    PetMatch matchOf(int pet) const { return matches_[static_cast<std::size_t>(pet - 1)]; }
    int pets() const { return static_cast<int>(matches_.size()); }
    int count(PetMatch match) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    bool shows(PetMatch match) const { return !onlyDifferences_ || match != PetMatch::Same; }
    void fillRows();
    QIcon frontFrame(const PetTable& table, int pet) const;

    const PetTable& here_;
    const PetTable& there_;
    std::vector<PetMatch> matches_; // element i: pet i + 1
    std::vector<int> rows_;         // the pets shown, in order
    bool onlyDifferences_ = false;
};

// A match as the list words it: 同じ, 違う, こちらだけ, あちらだけ.
QString matchText(PetMatch match);

} // namespace mokorin::ui
