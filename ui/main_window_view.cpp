// The 表示 menu and the 編集 menu's pet commands: the overview, the graph,
// the pets visited (戻る, 進む, ペット番号へ移動), duplicating and renumbering pets.
#include "ui/main_window.h"

#include "ui/main_window_parts.h"

#include "data/pet_moves.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "ui/evolution_graph_window.h"
#include "ui/parameter_table_window.h"
#include "ui/pet_overview_window.h"
#include "ui/toolkit/select_list.h"
#include "ui/user_dialogs.h"

#include <QMenu>
#include <QMenuBar>

namespace mokorin::ui {

void Form1::buildViewMenu() {
    auto* mnuShow = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuShow->setObjectName(QStringLiteral("mnuShow"));
    mnuOverview = mnuShow->addAction(QStringLiteral("ペット一覧(&L)"));
    mnuParamTable = mnuShow->addAction(QStringLiteral("パラメータ一覧(&T)"));
    mnuParamTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuGraph = mnuShow->addAction(QStringLiteral("進化の系統図(&G)"));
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
    connect(mnuBack, &QAction::triggered, this, &Form1::goBack);
    connect(mnuForward, &QAction::triggered, this, &Form1::goForward);
    connect(mnuGoTo, &QAction::triggered, this, &Form1::goToNumber);
    updateNavigation();
    connect(&navigator_, &Navigator::historyChanged, this, &Form1::updateNavigation);
}

void Form1::updateNavigation() {
    mnuBack->setEnabled(navigator_.canGoBack());
    mnuForward->setEnabled(navigator_.canGoForward());
}

void Form1::visit(int pet) {
    navigator_.goTo(pet);
}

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
    if (const auto pet = dialogs_.askPetNumber(this, QStringLiteral("ペット番号へ移動"),
                                               doc_.currentPet(), doc_.petCount())) {
        visit(*pet);
    }
}

void Form1::openOverview() {
    PetOverviewWindow* overview = PetOverviewWindow::showSingle(doc_, *this);
    connect(overview, &PetOverviewWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
}

void Form1::openParameterTable() {
    ParameterTableWindow* table = ParameterTableWindow::showSingle(doc_, dialogs_, *this);
    connect(table, &ParameterTableWindow::petChosen, this, &Form1::visit, Qt::UniqueConnection);
}

void Form1::openGraph() {
    EvolutionGraphWindow* graph = EvolutionGraphWindow::showSingle(doc_, dialogs_, this);
    connect(graph, &EvolutionGraphWindow::petChosen, this, &Form1::visitedElsewhere,
            Qt::UniqueConnection);
}

void Form1::duplicatePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 を複製する先").arg(from),
                                          from, doc_.petCount());
    if (!to || *to == from) {
        return;
    }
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
    mokorin::duplicatePet(doc_, from, *to);
}

void Form1::movePet() {
    const int from = doc_.currentPet();
    const auto to = dialogs_.askPetNumber(this, QStringLiteral("ペット %1 の新しい番号").arg(from),
                                          from, doc_.petCount());
    if (!to || *to == from) {
        return;
    }
    const RenumberReport report = mokorin::movePet(doc_, from, *to);
    navigator_.renumbered(from, *to);
    Combo_Petnum->select(*to - 1); // the same pet, under its new number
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
