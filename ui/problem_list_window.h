#pragma once
// 問題一覧: the file's problems grouped by severity, then by pet, following
// the document; a row chosen goes to its pet and the place it points at.

#include "data/pet_rules.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace mokorin {
class PetDocument;
class ProblemModel;
} // namespace mokorin

namespace mokorin::ui {

class ProblemListWindow : public QWidget {
    Q_OBJECT
  public:
    // Opens the list over `main`, or brings the open one to the front.
    static ProblemListWindow* showSingle(PetDocument& doc, QWidget& main);
    static ProblemListWindow* current();

    // Every problem found, in checkFile's order, whether shown or not.
    const std::vector<Problem>& problems();
    // The problems the filters show, in the list's order.
    std::vector<Problem> shownProblems() const;
    QTreeWidget* tree() const { return tree_; }
    // Moves to the next (`step` 1) or previous (-1) shown problem, wrapping,
    // and goes to it.
    void stepProblem(int step);
    // The place's caption as the list shows it: "体重", "コマ 3（...）".
    static QString placeCaption(const Problem& problem);

  signals:
    void petChosen(int pet);
    void placeChosen(const mokorin::Problem& problem);

  protected:
    // Esc closes the window as its close box does.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ProblemListWindow(PetDocument& doc, QWidget& main);
    bool passes(const Problem& problem) const;
    // Builds every row again, after a filter changed.
    void rebuild();
    // Builds again only the rows of `pets`, as the model says they changed.
    void updatePets(const std::vector<int>& pets);
    // Puts the rows of `pet` under `group`, if the filters pass any.
    void fillPet(QTreeWidgetItem* group, Severity severity, int pet);
    void showCounts();
    void choose(QTreeWidgetItem* item);

    PetDocument& doc_;
    ProblemModel& model_;
    QLabel* counts_ = nullptr;
    std::array<QCheckBox*, 3> shown_{};
    QComboBox* rule_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    std::array<QTreeWidgetItem*, 3> groups_{}; // by severity, always there
    int placeWidth_ = 0;
    static inline QPointer<ProblemListWindow> open_;
};

} // namespace mokorin::ui

Q_DECLARE_METATYPE(mokorin::Problem)
