#include "ui/problem_list_window.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "io/field_captions.h"
#include "io/problem_text.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace mokorin::ui {

namespace {

constexpr std::array<Severity, 3> Severities = {Severity::Error, Severity::Warning,
                                                Severity::Notice};
constexpr int ProblemRole = Qt::UserRole;

// Whether bytes first..last hold a reference to a pet: an edit there may
// leave another pet unreached or change the whole file's life stones, which
// only a check of the whole file sees.
bool touchesReference(const DocumentChange& change) {
    return std::ranges::any_of(petReferenceFields(), [&](const PetReference& r) {
        return change.touches(r.offset, r.offset + r.width - 1);
    });
}

bool samePlace(const Problem& a, const Problem& b) {
    return a.rule == b.rule && a.pet == b.pet && a.place == b.place && a.field == b.field &&
           a.index == b.index;
}

} // namespace

ProblemListWindow* ProblemListWindow::showSingle(PetDocument& doc, QWidget& main) {
    static QSize size(720, 420);
    return showSingleView(open_, &main, size, [&] { return new ProblemListWindow(doc, main); });
}

ProblemListWindow* ProblemListWindow::current() {
    return open_.data();
}

ProblemListWindow::ProblemListWindow(PetDocument& doc, QWidget& main)
    : QWidget(&main, Qt::Window), doc_(doc) {
    setObjectName(QStringLiteral("ProblemListWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("問題一覧"));
    setFont(japaneseFont());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (std::size_t i = 0; i < Severities.size(); ++i) {
        auto* box = new QCheckBox(severityWord(Severities[i]), this);
        box->setObjectName(QStringLiteral("show_") + severityKey(Severities[i]));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, &ProblemListWindow::rebuild);
        top->addWidget(box);
        shown_[i] = box;
    }
    top->addStretch();
    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("counts"));
    top->addWidget(counts_);
    layout->addLayout(top);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("problems"));
    tree_->setHeaderLabels(
        {QStringLiteral("ペット"), QStringLiteral("場所"), QStringLiteral("内容")});
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(true);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemActivated, this, &ProblemListWindow::choose);

    // F8 and Shift+F8 here as in the main window.
    auto* next = new QAction(this);
    next->setShortcut(QKeySequence(Qt::Key_F8));
    next->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QAction::triggered, this, [this] { stepProblem(1); });
    auto* previous = new QAction(this);
    previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
    previous->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QAction::triggered, this, [this] { stepProblem(-1); });
    addActions({next, previous});

    connect(&doc_, &PetDocument::changed, this, &ProblemListWindow::onDocChange);
    recheckAll();
}

QString ProblemListWindow::placeCaption(const Problem& p) {
    switch (p.place) {
    case Place::File: return QStringLiteral("ファイル全体");
    case Place::Pet: return QStringLiteral("ペット全体");
    case Place::Field: return p.field ? fieldCaption(*p.field) : QString();
    case Place::Condition: return QStringLiteral("進化条件 %1").arg(p.index + 1);
    case Place::LifeStone: return QStringLiteral("ライフストーン %1").arg(p.index + 1);
    case Place::Frame: return frameTitle(p.index);
    }
    return {};
}

void ProblemListWindow::onDocChange(const DocumentChange& change) {
    if (change.reshapes() || (change.has(DocumentChange::Params) && touchesReference(change))) {
        recheckAll();
    } else if (change.has(DocumentChange::Params) || change.has(DocumentChange::Frames)) {
        recheckPet(change.pet);
    }
}

void ProblemListWindow::recheckAll() {
    problems_ = checkFile(doc_.pets());
    rebuild();
}

void ProblemListWindow::recheckPet(int pet) {
    const PetTable& table = doc_.pets();
    if (pet < 1 || pet > table.PetCount) {
        return;
    }
    const int pets[] = {pet};
    std::vector<Problem> fresh = checkPets(table, pets);
    // checkPets answers for the pet and every pet referring to it.
    std::vector<int> checked = petsReferringTo(table, pet);
    checked.push_back(pet);
    std::erase_if(problems_, [&](const Problem& p) {
        return std::ranges::find(checked, p.pet) != checked.end();
    });
    problems_.insert(problems_.end(), fresh.begin(), fresh.end());
    // Stable: a pet's problems keep checkPets' order of places.
    std::ranges::stable_sort(problems_, [](const Problem& a, const Problem& b) {
        return std::tie(a.severity, a.pet) < std::tie(b.severity, b.pet);
    });
    rebuild();
}

std::vector<Problem> ProblemListWindow::shownProblems() const {
    std::vector<Problem> shown;
    for (const Problem& p : problems_) {
        if (shown_[static_cast<std::size_t>(p.severity)]->isChecked()) {
            shown.push_back(p);
        }
    }
    return shown;
}

void ProblemListWindow::rebuild() {
    // Keep the row the user is on across a rebuild.
    std::optional<Problem> on;
    if (QTreeWidgetItem* item = tree_->currentItem();
        item && item->data(0, ProblemRole).isValid()) {
        on = item->data(0, ProblemRole).value<Problem>();
    }
    const PetTable& table = doc_.pets();
    std::array<int, 3> count{};
    for (const Problem& p : problems_) {
        ++count[static_cast<std::size_t>(p.severity)];
    }
    QStringList counts;
    for (const Severity s : Severities) {
        counts
            << QStringLiteral("%1 %2").arg(severityWord(s)).arg(count[static_cast<std::size_t>(s)]);
    }
    counts_->setText(counts.join(QStringLiteral("  ")));
    setWindowTitle(QStringLiteral("問題一覧 - ") + counts.join(QStringLiteral(" ")));

    tree_->clear();
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* petGroup = nullptr;
    QTreeWidgetItem* current = nullptr;
    std::optional<Severity> groupSeverity;
    int groupPet = -1;
    for (const Problem& p : shownProblems()) {
        if (groupSeverity != p.severity) {
            groupSeverity = p.severity;
            groupPet = -1;
            group =
                new QTreeWidgetItem(tree_, {QStringLiteral("%1（%2）")
                                                .arg(severityWord(p.severity))
                                                .arg(count[static_cast<std::size_t>(p.severity)])});
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        if (groupPet != p.pet) {
            groupPet = p.pet;
            petGroup =
                new QTreeWidgetItem(group, {p.pet == 0 ? QStringLiteral("ファイル全体")
                                                       : QStringLiteral("ペット %1").arg(p.pet)});
            petGroup->setFirstColumnSpanned(true);
            petGroup->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(petGroup, {p.pet == 0 ? QString() : QString::number(p.pet),
                                                   placeCaption(p), problemText(table, p)});
        row->setData(0, ProblemRole, QVariant::fromValue(p));
        if (on && samePlace(*on, p)) {
            current = row;
        }
    }
    tree_->expandAll();
    if (current) {
        tree_->setCurrentItem(current);
    }
    emit countsChanged(count[0], count[1], count[2]);
}

void ProblemListWindow::choose(QTreeWidgetItem* item) {
    if (!item || !item->data(0, ProblemRole).isValid()) {
        return;
    }
    const Problem p = item->data(0, ProblemRole).value<Problem>();
    if (p.pet > 0) {
        emit petChosen(p.pet);
    }
    emit placeChosen(p);
}

void ProblemListWindow::stepProblem(int step) {
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, ProblemRole).isValid()) {
            rows.push_back(*it);
        }
    }
    if (rows.empty()) {
        return;
    }
    const auto at = std::ranges::find(rows, tree_->currentItem());
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    std::ptrdiff_t i = at == rows.end() ? (step > 0 ? -1 : 0) : at - rows.begin();
    i = ((i + step) % n + n) % n;
    tree_->setCurrentItem(rows[static_cast<std::size_t>(i)]);
    choose(rows[static_cast<std::size_t>(i)]);
}

void ProblemListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mokorin::ui
