#pragma once
// The document's problems, found once for every view that shows them (問題一覧,
// the status bar's count, the marks on tiles and rows). It follows the
// document's notices, re-checks only the pets an edit can have changed, and
// does so once per burst of notices: a paste of 500 pets is one check.

#include "data/pet_rules.h"
#include "document/document_change.h"

#include <QObject>

#include <array>
#include <optional>
#include <vector>

class QTimer;

namespace mokorin {

class PetDocument;

class ProblemModel : public QObject {
    Q_OBJECT
  public:
    // The one model of `doc`, made on first use and owned by the document.
    static ProblemModel& of(PetDocument& doc);

    // Each reader sees the document as it is now: a check still waiting
    // for the end of a burst runs first.
    // Every problem, in checkFile's order.
    const std::vector<Problem>& problems();
    // The problems of `pet` (0: the whole file's), in checkFile's order.
    const std::vector<Problem>& problemsOf(int pet);
    // The most severe problem of `pet`, if it has any.
    std::optional<Severity> worstOf(int pet);
    int count(Severity severity);

    // Runs the check still waiting, if any.
    void flush();

  signals:
    // The problems of `pets` (sorted; 0: the whole file) differ from the
    // last notice's: a view updates only those.
    void changed(const std::vector<int>& pets);

  private:
    explicit ProblemModel(PetDocument& doc);
    void onDocChange(const DocumentChange& change);
    void later();

    PetDocument& doc_;
    QTimer* timer_ = nullptr;
    bool wholeDue_ = false;
    std::vector<int> petsDue_;
    std::vector<std::vector<Problem>> byPet_; // [0]: the whole file
    std::vector<Problem> all_;
    std::array<int, 3> counts_{};
};

} // namespace mokorin
