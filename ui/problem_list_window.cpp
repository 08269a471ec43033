/*
 * Lists the problems ProblemModel finds as a tree of severity groups, pet rows and problem rows.
 * rebuild() fills the whole tree at the start and when the rule combo changes, while the model's
 * changed signal goes to updatePets(), which replaces only the named pets' rows. Both make their
 * rows in fillPet() and then call showCounts() for the totals and the hiding of groups. The
 * severity boxes only hide groups, whereas the rule filter decides which rows exist. A row that is
 * activated or reached by stepProblem() goes out through choose() as signals.
 */
#include "ui/problem_list_window.h"

#include "data/field_map.h"
#include "document/pet_document.h"
#include "document/problem_model.h"
#include "io/field_captions.h"
#include "io/problem_text.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/single_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace mokorin::ui {

namespace {

// The position here is the index into shown_ and groups_. showCounts() also counts by the enum's
// own value and reads by this position, so the order must match the enum values 0, 1, 2.
constexpr std::array<Severity, 3> Severities = {Severity::Error, Severity::Warning,
                                                Severity::Notice};
constexpr int ProblemRole = Qt::UserRole;
constexpr int PetRole = Qt::UserRole + 1;
// Sits in the combo's data beside the rule ids cast to int, so no rule id may be -1.
constexpr int AllRules = -1;

// Tells whether two problems are the same one across a rebuild, when the old rows are gone and
// only a copy of the problem is left to search by.
bool samePlace(const Problem& a, const Problem& b) {
    return a.rule == b.rule && a.pet == b.pet && a.place == b.place && a.field == b.field &&
           a.index == b.index;
}

// Only problem rows carry ProblemRole; a null item, a group or a pet row gives nullopt.
std::optional<Problem> problemOf(const QTreeWidgetItem* item) {
    if (!item || !item->data(0, ProblemRole).isValid()) {
        return std::nullopt;
    }
    return item->data(0, ProblemRole).value<Problem>();
}

// The first child of `group` whose pet is `pet` or after it: the children
// are in pet order.
int childAtOrAfter(const QTreeWidgetItem* group, int pet) {
    // Binary search. With pets 0, 3, 7 and pet 5: mid 1 holds 3, so low becomes 2; mid 2 holds 7,
    // so high becomes 2, and 2 is where pet 5 belongs. When every child is smaller, or there is
    // none, the result is childCount().
    int low = 0;
    int high = group->childCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (group->child(mid)->data(0, PetRole).toInt() < pet) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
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
    : QWidget(&main, Qt::Window), doc_(doc), model_(ProblemModel::of(doc)) {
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
        // Connected after setChecked(), which would otherwise call showCounts() before the tree
        // and the groups exist.
        connect(box, &QCheckBox::toggled, this, &ProblemListWindow::showCounts);
        top->addWidget(box);
        shown_[i] = box;
    }
    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("rule"));
    rule_->setToolTip(QStringLiteral("この規則の問題だけを表示"));
    rule_->addItem(QStringLiteral("すべての規則"), AllRules);
    for (const Rule& r : rules()) {
        rule_->addItem(ruleTitle(r.id), static_cast<int>(r.id));
    }
    // Connected once the items are in: adding the first one changes the current index and would
    // run rebuild() with tree_ still null.
    connect(rule_, &QComboBox::currentIndexChanged, this, &ProblemListWindow::rebuild);
    top->addWidget(rule_);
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
    // Rows leave the pet column empty: their pet's row names it.
    tree_->setColumnWidth(0, tree_->indentation() * 3);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::itemActivated, this, &ProblemListWindow::choose);

    // Runs before the connection below because its flush may report changes, and updatePets()
    // needs the groups that this call creates.
    rebuild();
    connect(&model_, &ProblemModel::changed, this, &ProblemListWindow::updatePets);
}

const std::vector<Problem>& ProblemListWindow::problems() {
    return model_.problems();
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

// Tests the rule only. Severity is left to showCounts(), which hides whole groups, so toggling a
// box needs no new rows.
bool ProblemListWindow::passes(const Problem& problem) const {
    const int rule = rule_->currentData().toInt();
    return rule == AllRules || rule == static_cast<int>(problem.rule);
}

std::vector<Problem> ProblemListWindow::shownProblems() const {
    std::vector<Problem> shown;
    for (const QTreeWidgetItem* group : groups_) {
        if (group->isHidden()) {
            continue;
        }
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem* pet = group->child(i);
            for (int j = 0; j < pet->childCount(); ++j) {
                // fillPet() gives every child of a pet row its ProblemRole, so the optional holds
                // a value here.
                shown.push_back(*problemOf(pet->child(j)));
            }
        }
    }
    return shown;
}

// Only adds rows: the caller must first have removed the pet's old row from the group, or the pet
// would appear twice. Pet 0 stands for the problems of the whole file and, having the lowest
// number, comes first.
void ProblemListWindow::fillPet(QTreeWidgetItem* group, Severity severity, int pet) {
    QList<QTreeWidgetItem*> rows;
    const PetTable& table = doc_.pets();
    for (const Problem& p : model_.problemsOf(pet)) {
        if (p.severity != severity || !passes(p)) {
            continue;
        }
        // The pet's own row above names the pet.
        const QString place = placeCaption(p);
        auto* row = new QTreeWidgetItem(
            {QString(), place, problemSentence(table, p, FieldNaming::Caption)});
        // Only grows, so the column does not narrow when the row with the longest caption goes
        // away.
        placeWidth_ = std::max(placeWidth_, tree_->fontMetrics().horizontalAdvance(place));
        row->setData(0, ProblemRole, QVariant::fromValue(p));
        rows.push_back(row);
    }
    // A pet without passing problems gets no row, so an existing pet row has at least one child.
    if (rows.isEmpty()) {
        return;
    }
    auto* item = new QTreeWidgetItem(
        {pet == 0 ? QStringLiteral("ファイル全体") : QStringLiteral("ペット %1").arg(pet)});
    item->setData(0, PetRole, pet);
    item->addChildren(rows);
    // Inserted before the two calls below, since spanning and expanding are states of the tree
    // view and have no effect on an item outside it.
    group->insertChild(childAtOrAfter(group, pet), item);
    item->setFirstColumnSpanned(true);
    item->setExpanded(true);
}

void ProblemListWindow::rebuild() {
    // A check still due would report to updatePets while the rows are gone.
    model_.flush();
    // A copy, taken before clear() deletes the item it comes from.
    const std::optional<Problem> on = problemOf(tree_->currentItem());
    tree_->clear();
    const int last = doc_.petCount();
    for (std::size_t i = 0; i < Severities.size(); ++i) {
        groups_[i] = new QTreeWidgetItem(tree_);
        groups_[i]->setFirstColumnSpanned(true);
        for (int pet = 0; pet <= last; ++pet) {
            fillPet(groups_[i], Severities[i], pet);
        }
        groups_[i]->setExpanded(true);
    }
    showCounts();
    if (on) {
        for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
            if (const std::optional<Problem> p = problemOf(*it); p && samePlace(*p, *on)) {
                tree_->setCurrentItem(*it);
                break;
            }
        }
    }
}

void ProblemListWindow::updatePets(const std::vector<int>& pets) {
    const std::optional<Problem> on = problemOf(tree_->currentItem());
    for (std::size_t i = 0; i < Severities.size(); ++i) {
        QTreeWidgetItem* group = groups_[i];
        for (const int pet : pets) {
            const int at = childAtOrAfter(group, pet);
            if (at < group->childCount() && group->child(at)->data(0, PetRole).toInt() == pet) {
                // takeChild() hands the row over to the caller; deleting it frees its problem rows
                // too.
                delete group->takeChild(at);
            }
            fillPet(group, Severities[i], pet);
        }
    }
    showCounts();
    // Keep the row the user was on when its pet's rows were built again.
    if (!on || std::ranges::find(pets, on->pet) == pets.end()) {
        return;
    }
    // If the problem itself is gone, no row matches and the current item stays as the tree left it
    // after the deletion.
    for (QTreeWidgetItem* group : groups_) {
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* pet = group->child(i);
            if (pet->data(0, PetRole).toInt() != on->pet) {
                continue;
            }
            for (int j = 0; j < pet->childCount(); ++j) {
                if (samePlace(*problemOf(pet->child(j)), *on)) {
                    tree_->setCurrentItem(pet->child(j));
                    return;
                }
            }
        }
    }
}

// Keeps two sets of totals: `all` ignores the rule filter and goes to the label and the title,
// `passing` obeys it and goes to the group rows. With 4 errors, 1 of them of the chosen rule, the
// label says 4 and the group says 1.
void ProblemListWindow::showCounts() {
    // Every place caption whole: the widest one seen so far.
    const int placeColumn =
        placeWidth_ + 2 * tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    if (tree_->columnWidth(1) < placeColumn) {
        tree_->setColumnWidth(1, placeColumn);
    }
    std::array<int, 3> all{};
    std::array<int, 3> passing{};
    for (const Problem& p : model_.problems()) {
        const auto s = static_cast<std::size_t>(p.severity);
        ++all[s];
        passing[s] += passes(p) ? 1 : 0;
    }
    QStringList counts;
    for (std::size_t i = 0; i < Severities.size(); ++i) {
        counts << QStringLiteral("%1 %2").arg(severityWord(Severities[i])).arg(all[i]);
        groups_[i]->setText(
            0, QStringLiteral("%1（%2）").arg(severityWord(Severities[i])).arg(passing[i]));
        // Groups are hidden, not removed, so the pointers in groups_ stay valid for the next
        // update.
        groups_[i]->setHidden(!shown_[i]->isChecked() || passing[i] == 0);
    }
    counts_->setText(counts.join(QStringLiteral("  ")));
    setWindowTitle(QStringLiteral("問題一覧 - ") + counts.join(QStringLiteral(" ")));
}

void ProblemListWindow::choose(QTreeWidgetItem* item) {
    const std::optional<Problem> p = problemOf(item);
    if (!p) {
        return;
    }
    // A problem of the whole file has pet 0 and no pet to go to, so only placeChosen is sent.
    // Otherwise petChosen goes first, so that the pet is announced before the place in it.
    if (p->pet > 0) {
        emit petChosen(p->pet);
    }
    emit placeChosen(*p);
}

// Gathers the rows of the visible groups in tree order and moves among them; does nothing when
// there are none.
void ProblemListWindow::stepProblem(int step) {
    std::vector<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* group : groups_) {
        for (int i = 0; !group->isHidden() && i < group->childCount(); ++i) {
            QTreeWidgetItem* pet = group->child(i);
            for (int j = 0; j < pet->childCount(); ++j) {
                rows.push_back(pet->child(j));
            }
        }
    }
    if (rows.empty()) {
        return;
    }
    const auto at = std::ranges::find(rows, tree_->currentItem());
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    // When no problem row is current, the start is chosen so that the first step lands on an end:
    // -1 + 1 gives row 0, and 0 - 1 wraps to the last row.
    std::ptrdiff_t i = at == rows.end() ? (step > 0 ? -1 : 0) : at - rows.begin();
    // In C++ the remainder of a negative number is negative, hence the added n. With n = 4,
    // stepping back from row 0 gives -1, then 3; stepping on from row 3 gives 0.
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
