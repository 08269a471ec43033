// The 表示 menu and the 編集 menu's pet commands: the overview, the graph,
// 問題一覧 and the places its rows go to, the pets visited (戻る, 進む, ペット番号へ移動),
// duplicating and renumbering pets.
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "data/pet_moves.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "document/problem_model.h"
#include "ui/evolution_graph_window.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/problem_list_window.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

namespace mokorin::ui {

// The actions are created before they are connected, and updateNavigation must come after mnuBack
// and mnuForward exist because it uses both pointers.
void Form1::buildViewMenu() {
    auto* mnuShow = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuShow->setObjectName(QStringLiteral("mnuShow"));
    mnuOverview = mnuShow->addAction(QStringLiteral("ペット一覧(&L)"));
    mnuParamTable = mnuShow->addAction(QStringLiteral("パラメータ一覧(&T)"));
    mnuParamTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuGraph = mnuShow->addAction(QStringLiteral("進化の系統図(&G)"));
    mnuProblems = mnuShow->addAction(QStringLiteral("問題一覧(&P)"));
    mnuProblems->setObjectName(QStringLiteral("mnuProblems"));
    mnuProblems->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    mnuNextProblem = mnuShow->addAction(QStringLiteral("次の問題(&N)"));
    mnuNextProblem->setObjectName(QStringLiteral("mnuNextProblem"));
    mnuNextProblem->setShortcut(QKeySequence(Qt::Key_F8));
    mnuPreviousProblem = mnuShow->addAction(QStringLiteral("前の問題(&R)"));
    mnuPreviousProblem->setObjectName(QStringLiteral("mnuPreviousProblem"));
    mnuPreviousProblem->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    // From every window of the editor: the list, the overview, the table, the graph.
    mnuNextProblem->setShortcutContext(Qt::ApplicationShortcut);
    mnuPreviousProblem->setShortcutContext(Qt::ApplicationShortcut);
    mnuShow->addSeparator();
    mnuBack = mnuShow->addAction(QStringLiteral("戻る(&B)"));
    mnuBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    mnuForward = mnuShow->addAction(QStringLiteral("進む(&F)"));
    mnuForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    mnuGoTo = mnuShow->addAction(QStringLiteral("ペット番号へ移動(&J)..."));
    mnuGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(mnuOverview, &QAction::triggered, this, &Form1::openOverview);
    connect(mnuParamTable, &QAction::triggered, this, &Form1::openParameterTable);
    connect(mnuGraph, &QAction::triggered, this, &Form1::openGraph);
    connect(mnuProblems, &QAction::triggered, this, &Form1::openProblems);
    connect(mnuNextProblem, &QAction::triggered, this, [this] { stepProblem(1); });
    connect(mnuPreviousProblem, &QAction::triggered, this, [this] { stepProblem(-1); });
    connect(mnuBack, &QAction::triggered, this, &Form1::goBack);
    connect(mnuForward, &QAction::triggered, this, &Form1::goForward);
    connect(mnuGoTo, &QAction::triggered, this, &Form1::goToNumber);
    // Called once by hand to set the starting state; from then on the navigator's signal keeps the
    // two entries up to date.
    updateNavigation();
    connect(&navigator_, &Navigator::historyChanged, this, &Form1::updateNavigation);
}

void Form1::updateNavigation() {
    mnuBack->setEnabled(navigator_.canGoBack());
    mnuForward->setEnabled(navigator_.canGoForward());
}

// Asks the navigator to go to the pet. Choices made in the overview, the parameter table and the
// problem list, and numbers typed in goToNumber, all come through here rather than setting the pet
// directly.
void Form1::visit(int pet) {
    navigator_.goTo(pet);
}

// Choices in the graph arrive here and reach the navigator through wentTo instead of goTo.
void Form1::visitedElsewhere(int pet) {
    navigator_.wentTo(pet);
}

void Form1::goBack() {
    navigator_.back();
}

void Form1::goForward() {
    navigator_.forward();
}

void Form1::goToNumber() {
    // A cancelled dialog gives no value, and neither the pet nor the history changes.
    if (const auto pet = dialogs_.askPetNumber(this, QStringLiteral("ペット番号へ移動"),
                                               doc_.currentPet(), doc_.petCount())) {
        visit(*pet);
    }
}

void Form1::openOverview() {
    PetOverviewWindow* overview = PetOverviewWindow::showSingle(doc_, *this);
    // This runs again each time the menu entry is used. The unique connection keeps a window that
    // is already open from being connected twice, which would report each choice twice. It works
    // only with a member function as the slot, not with a lambda.
    connect(overview, &PetOverviewWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
}

void Form1::openParameterTable() {
    ParameterTableWindow* table = ParameterTableWindow::showSingle(doc_, dialogs_, *this);
    connect(table, &ParameterTableWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
}

void Form1::openGraph() {
    EvolutionGraphWindow* graph = EvolutionGraphWindow::showSingle(doc_, dialogs_, this);
    // The graph is the one window here whose choice goes to visitedElsewhere, not visit.
    connect(graph, &EvolutionGraphWindow::petChosen, this, &Form1::visitedElsewhere,
            Qt::UniqueConnection);
}

// Returns the list so that stepProblem can wait for the very window it opened.
ProblemListWindow* Form1::openProblems() {
    ProblemListWindow* list = ProblemListWindow::showSingle(doc_, *this);
    connect(list, &ProblemListWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
    connect(list, &ProblemListWindow::placeChosen, this, &Form1::goToPlace, Qt::UniqueConnection);
    return list;
}

// The step is 1 for the next problem and -1 for the previous one. An open list is stepped at once;
// otherwise the list is opened and the step waits until it is on screen.
void Form1::stepProblem(int step) {
    if (ProblemListWindow* list = ProblemListWindow::current()) {
        list->stepProblem(step);
        return;
    }
    // Once the new list is placed: a window the step opens (the painter,
    // the conditions dialog) must come over it, not under.
    ProblemListWindow* list = openProblems();
    // The list may be destroyed before the callback runs. The guarded pointer is then null and the
    // step is dropped, where a plain pointer would dangle.
    whenOnScreen(list, [list = QPointer(list), step] {
        if (list) {
            list->stepProblem(step);
        }
    });
}

void Form1::buildProblemCount() {
    problemCount_ = new QLabel(this);
    problemCount_->setObjectName(QStringLiteral("problemCount"));
    problemCount_->setCursor(Qt::PointingHandCursor);
    problemCount_->setToolTip(QStringLiteral("問題一覧を開く"));
    // A label has no click signal, so its mouse events have to be caught through the form's event
    // filter.
    problemCount_->installEventFilter(this);
    statusBar()->addWidget(problemCount_);
    // The window grows by the bar, so the controls keep their client area.
    resize(width(), height() + statusBar()->sizeHint().height());
    connect(&ProblemModel::of(doc_), &ProblemModel::changed, this, &Form1::countProblems);
    // The signal reports later changes only, so the first counts are filled in here.
    countProblems();
}

// Both counts are read afresh from the document's model, so this can run at any time and does not
// depend on what changed.
void Form1::countProblems() {
    ProblemModel& problems = ProblemModel::of(doc_);
    problemCount_->setText(QStringLiteral("エラー %1 警告 %2")
                               .arg(problems.count(Severity::Error))
                               .arg(problems.count(Severity::Warning)));
}

// Finds the control of a field by comparing addresses, so the reference must be to the very entry
// petField returns; an equal copy would match nothing. A null result means the form has no control
// for it, which goToPlace has to handle.
QWidget* Form1::fieldControl(const PetField& field) const {
    for (const FixedList& f : fixedLists_) {
        if (f.field == &field) {
            return f.list;
        }
    }
    // Only the ShinkaPet field of each condition is matched to a list here. For other condition
    // fields without a control, goToPlace opens the conditions dialog.
    for (int k = 0; k < ConditionCount; ++k) {
        if (&field == petField(condField(k, Cond::ShinkaPet))) {
            return Combo_ShinkaType[static_cast<std::size_t>(k)];
        }
    }
    for (int k = 0; k < LifeStoneSlots; ++k) {
        if (&field == petField(lsUseField(k))) {
            return Combo_LSUse[static_cast<std::size_t>(k)];
        }
        if (&field == petField(lsShinkaField(k))) {
            return Combo_LSShinka[static_cast<std::size_t>(k)];
        }
    }
    for (std::size_t k = 0; k < Check.size(); ++k) {
        // The boxes share one field and differ only by bit, so the bit must be part of the lookup
        // to find the right box.
        if (&field == petField(Field::GetPlace, placeBit(static_cast<int>(k)))) {
            return Check[k];
        }
    }
    return nullptr;
}

// Leads from a problem to where it can be corrected: a control of the form, the conditions dialog
// or the painter. It acts on the pet shown now and does not change pets itself.
void Form1::goToPlace(const Problem& problem) {
    if (!isEnabled()) {
        return; // a dialog of this window is open
    }
    // The problem may have been chosen in another window, so the form is brought to the front
    // before the control gets the focus.
    const auto focus = [this](QWidget* control) {
        activateWindow();
        raise();
        control->setFocus(Qt::OtherFocusReason);
    };
    switch (problem.place) {
    case Place::Field:
        if (QWidget* control = problem.field ? fieldControl(*problem.field) : nullptr) {
            // The range is half open: it starts at the first condition and ends before the offset
            // a condition number ConditionCount would have, one past the last. Fields outside it
            // that have no control are ignored.
            focus(control);
        } else if (problem.field && problem.field->offset >= Field::ShinkaCond &&
                   problem.field->offset < condField(ConditionCount, 0)) {
            openConditionsDialog();
        }
        break;
    case Place::Condition: openConditionsDialog(); break;
    // The index is used directly as a position in the array, so it must be a valid life stone
    // slot. For a frame problem, the same member is the slot given to the painter.
    case Place::LifeStone: focus(Combo_LSUse[static_cast<std::size_t>(problem.index)]); break;
    case Place::Frame: openPainter(problem.index); break;
    // These concern no single control, so there is nothing to focus.
    case Place::File:
    case Place::Pet: break;
    }
}

void Form1::duplicatePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 を複製する先").arg(from),
                                          from, doc_.petCount());
    // Choosing the pet's own number counts as cancelling.
    if (!to || *to == from) {
        return;
    }
    // The question is asked only for a target that is not blank; a blank one is filled at once.
    if (!isBlankPet(doc_.pets(), *to) &&
        !dialogs_.confirm(
            this,
            QStringLiteral("ペット %1 には値やコマがあります。ペット %2 で上書きしますか?\n"
                           "（元に戻すで戻せます）")
                .arg(*to)
                .arg(from),
            QStringLiteral("上書き(&O)"))) {
        return;
    }
    // The namespace picks the free function, as the member of the same name hides it here.
    mokorin::duplicatePet(doc_, from, *to);
}

// Renumbers the current pet. The document changes first, then the navigator is told, and the list
// follows last, so that the history already uses the new numbers when the selection moves.
void Form1::movePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 の新しい番号").arg(from),
                                          from, doc_.petCount());
    if (!to || *to == from) {
        return;
    }
    const RenumberReport report = mokorin::movePet(doc_, from, *to);
    navigator_.renumbered(from, *to);
    // List entries count from 0 and pets from 1: pet 5 is entry 4.
    Combo_Petnum->select(*to - 1); // the same pet, under its new number
    // The move is already done at this point. The message only lists references whose numbers
    // exceed the pet count and were therefore kept, one line each with pet, field and value.
    if (!report.leftAsIs.empty()) {
        QStringList lines;
        for (const auto& ref : report.leftAsIs) {
            lines << QStringLiteral("ペット %1 の %2（%3）")
                         .arg(ref.pet)
                         .arg(QString::fromUtf8(ref.field.data(),
                                                static_cast<qsizetype>(ref.field.size())))
                         .arg(ref.value);
        }
        dialogs_.showError(this, QStringLiteral("ペットの数を超える番号を指していたため、"
                                                "次の参照は変えずに残しました。\n") +
                                     lines.join(QLatin1Char('\n')));
    }
}

} // namespace mokorin::ui
