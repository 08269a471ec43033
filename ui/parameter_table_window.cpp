/*
 * Shows the pets' parameters as a table that can be sorted and filtered, and edits them cell by
 * cell or for many pets at once. Data runs from the document through the model and the sorting
 * proxy to the view, so a row number from the view is a proxy row and must go through petAtRow
 * before it means a pet. A cell edit returns by the delegate and the model's setData, while batch
 * edits call setFields on the document directly. For a batch, the current cell gives the column
 * and the selection gives the pets. Filter text is parsed on each change and reaches the proxy
 * only when it can be read.
 */
#include "ui/parameter_table_window.h"

#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "ui/parameter_columns.h"
#include "ui/parameter_table_model.h"
#include "ui/toolkit/japanese_font.h"
#include "ui/toolkit/select_list.h"
#include "ui/toolkit/single_view.h"
#include "ui/toolkit/window_rules.h"
#include "ui/user_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace mokorin::ui {

namespace {

// A list of a column's values that picks by typed digits: 5 then 0 within a
// second picks 50, as the pet number list does.
class ValuePicker : public QComboBox {
  public:
    ValuePicker(QWidget* parent, int low) : QComboBox(parent), low_(low) {}

  protected:
    // The digits typed so far are tried as one number first, and if the list has no such value,
    // the new digit alone starts again. In a list of 1 to 20, typing 1 then 5 picks 15 at index
    // 14; a quick 3 makes 153, which is not there, so 3 is picked at index 2.
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        if (text.size() == 1 && text[0].isDigit() && event->modifiers() == Qt::NoModifier) {
            // Entries run from the column's lowest value: a value is its index.
            const int index = typed_.add(text).toInt() - low_;
            if (index >= 0 && index < count()) {
                setCurrentIndex(index);
            } else if (const int single = text.toInt() - low_; single >= 0 && single < count()) {
                // The next digit must extend this one, not the number that just failed.
                typed_.restart(text);
                setCurrentIndex(single);
            }
            // A plain digit ends here even when it matches nothing, so the combo box's own search
            // by text never sees it.
            return;
        }
        QComboBox::keyPressEvent(event);
    }

  private:
    // The value of entry 0. With 1 here, value 50 is index 49.
    int low_;
    TypedDigits typed_;
};

// Edits a cell through a list of its column's values. Entry and value differ by the low end of
// fieldRange, so filling the list, selecting in it and reading it back must all use the same range
// and the document's pet count.
class ValueDelegate : public QStyledItemDelegate {
  public:
    ValueDelegate(ParameterTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // The number, the frame and check columns get no editor.
        const ParamColumn* column = columnOf(index);
        if (!column || column->show == ColumnShow::Check) {
            return nullptr;
        }
        const int count = model_.document().petCount();
        auto* picker = new ValuePicker(parent, fieldRange(*column->field, count).low);
        picker->setObjectName(QStringLiteral("valuePicker"));
        picker->setMaxVisibleItems(16);
        picker->addItems(columnEntries(*column, count));
        return picker;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const ParamColumn* column = columnOf(index);
        auto* picker = static_cast<QComboBox*>(editor);
        const int value = index.data(ParameterTableModel::ValueRole).toInt();
        const ValueRange r = fieldRange(*column->field, model_.document().petCount());
        // A stored value outside the list selects no entry. With a range of 0 to 20, a stored 25
        // gives -1, and setModelData then writes nothing, so opening and closing the editor keeps
        // the 25.
        picker->setCurrentIndex(value >= r.low && value <= r.high ? value - r.low : -1);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const ParamColumn* column = columnOf(index);
        const int chosen = static_cast<QComboBox*>(editor)->currentIndex();
        if (column && chosen >= 0) {
            model->setData(index,
                           fieldRange(*column->field, model_.document().petCount()).low + chosen,
                           Qt::EditRole);
        }
    }

  private:
    // The view hands out proxy indexes, which are mapped to the model's column first; an index of
    // the model itself is used as it is.
    const ParamColumn* columnOf(const QModelIndex& index) const {
        const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
        const int column = proxy ? proxy->mapToSource(index).column() : index.column();
        return model_.paramColumn(column);
    }

    ParameterTableModel& model_;
};

} // namespace

ParameterTableWindow* ParameterTableWindow::showSingle(PetDocument& doc, UserDialogs& dialogs,
                                                       QWidget& main) {
    // Static, so one size object serves every call, starting at 960 by 560.
    static QSize size(960, 560);
    return showSingleView(open_, &main, size,
                          [&] { return new ParameterTableWindow(doc, dialogs, main); });
}

ParameterTableWindow* ParameterTableWindow::current() {
    return open_;
}

// The document and the dialogs are held by reference and must outlive the window. The model, the
// proxy and the widgets are its children and go with it.
ParameterTableWindow::ParameterTableWindow(PetDocument& doc, UserDialogs& dialogs, QWidget& main)
    : QWidget(&main, Qt::Window), doc_(doc), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ParameterTable"));
    // Closing destroys the window, so a pointer to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("パラメータ一覧"));
    setFont(japaneseFont());

    model_ = new ParameterTableModel(doc_, this);
    proxy_ = new ParameterTableProxy(*model_, this);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("filterText"));
    filter_->setPlaceholderText(
        QStringLiteral("絞り込み（例: 体重>100 寿命<=20 能力=ゲットの確率大 12 20-30）"));
    filter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("絞り込み(&F):"), this);
    filterLabel->setBuddy(filter_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("rowCount"));
    filterError_ = new QLabel(this);
    filterError_->setObjectName(QStringLiteral("filterError"));
    filterError_->setStyleSheet(QStringLiteral("color: #b00000"));
    filterError_->setWordWrap(true);
    filterError_->hide();

    // Neither button has a text yet: updateBatchActions sets it, as it depends on the current
    // column.
    batchSet_ = new QPushButton(this);
    batchSet_->setObjectName(QStringLiteral("batchSet"));
    batchNone_ = new QPushButton(this);
    batchNone_->setObjectName(QStringLiteral("batchNone"));

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("parameterTable"));
    // Must come before any use of selectionModel(): the view makes its selection model for the
    // model it is given, and the connections below would otherwise be tied to the wrong one.
    view_->setModel(proxy_);
    view_->setItemDelegate(new ValueDelegate(*model_, view_));
    view_->setSortingEnabled(true);
    // Turning sorting on sorts at once by whatever section the header has marked, so the number is
    // asked for by name to start with pet 1 on top.
    view_->sortByColumn(ParameterTableModel::NumberColumn, Qt::AscendingOrder);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setDefaultSectionSize(36);
    view_->horizontalHeader()->setDefaultSectionSize(72);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Sizes the parameter columns only; the number and the frame get their fixed widths after it.
    // The frame's 44 and the row height of 36 leave room around the icons of 32.
    sizeColumns();
    view_->setColumnWidth(ParameterTableModel::NumberColumn, 48);
    view_->setColumnWidth(ParameterTableModel::FrameColumn, 44);
    view_->setIconSize(QSize(32, 32));
    view_->setWordWrap(false);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* copy = new QAction(QStringLiteral("コピー(&C)"), view_);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcuts work only while the table or a child of it has the focus, so that copy, paste
    // and select all in the filter box still act on its text.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* paste = new QAction(QStringLiteral("貼り付け(&P)"), view_);
    paste->setShortcut(QKeySequence::Paste);
    paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* selectAll = new QAction(QStringLiteral("すべて選択(&A)"), view_);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view_->addActions({copy, paste, selectAll});
    connect(copy, &QAction::triggered, this, &ParameterTableWindow::copySelection);
    connect(paste, &QAction::triggered, this, &ParameterTableWindow::pasteClipboard);
    connect(selectAll, &QAction::triggered, view_, &QTableView::selectAll);
    connect(view_, &QWidget::customContextMenuRequested, this, [this, copy, paste](QPoint at) {
        QMenu menu(this);
        menu.addAction(copy);
        menu.addAction(paste);
        menu.addSeparator();
        // The menu takes its texts and its choice of entries from the buttons, so
        // updateBatchActions is the one place that decides both.
        if (batchSet_->isEnabled()) {
            menu.addAction(batchSet_->text(), this, &ParameterTableWindow::setSelectedPets);
        }
        if (batchNone_->isEnabled()) {
            menu.addAction(batchNone_->text(), this,
                           &ParameterTableWindow::clearSelectedReferences);
        }
        // The view reports the point in its viewport's coordinates, not in those of its frame.
        menu.exec(view_->viewport()->mapToGlobal(at));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filter_, 1);
    top->addWidget(count_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(batchSet_);
    buttons->addWidget(batchNone_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(filterError_);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);

    connect(filter_, &QLineEdit::textChanged, this, &ParameterTableWindow::applyFilter);
    // Rows an edit took out of the filter's reach stay until it is applied
    // again: Enter in the box does that without a change of text.
    connect(filter_, &QLineEdit::returnPressed, this, &ParameterTableWindow::applyFilter);
    connect(batchSet_, &QPushButton::clicked, this, &ParameterTableWindow::setSelectedPets);
    connect(batchNone_, &QPushButton::clicked, this,
            &ParameterTableWindow::clearSelectedReferences);
    // The proxy row changes with sorting and filtering, while the model's row fixes the pet: model
    // row 11 is pet 12 wherever it is shown.
    connect(view_, &QTableView::activated, this, [this](const QModelIndex& index) {
        emit petChosen(ParameterTableModel::petOfRow(proxy_->mapToSource(index).row()));
    });
    // Both signals are needed: the current cell can move without a change of selection, and the
    // selection can change while the current cell stays.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ParameterTableWindow::updateBatchActions);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ParameterTableWindow::updateBatchActions);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, &ParameterTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &ParameterTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &ParameterTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &ParameterTableWindow::updateCount);
    // No signal has reached these two since the connections were made, so the first texts are set
    // by hand.
    updateCount();
    updateBatchActions();
}

void ParameterTableWindow::sizeColumns() {
    // Each column as wide as its caption (with the sort indicator and the
    // stale order's mark) and the widest value its list offers, measured
    // from the lists alone: the cells of 500 pets are not looked at.
    QHeaderView* header = view_->horizontalHeader();
    QStyle* style = view_->style();
    const QFontMetrics cells(view_->font());
    QStyleOptionHeader option;
    option.initFrom(header);
    option.fontMetrics = QFontMetrics(header->font());
    // Room for the sort indicator, added by hand because the option measured below carries none.
    const int indicator =
        option.fontMetrics.height() + style->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    // The style's margin and one more pixel on both sides, then a space's width to spare. A style
    // margin of 2 gives 6 pixels plus the space.
    const int cellMargin =
        2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1) +
        cells.horizontalAdvance(QLatin1Char(' '));
    for (int c = ParameterTableModel::FirstParam; c < model_->columnCount(); ++c) {
        const ParamColumn* column = model_->paramColumn(c);
        // The mark is measured even while it is not shown, so that its appearing later does not
        // cut the caption.
        option.text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() +
                      ParameterTableProxy::StaleMark;
        int width =
            style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width() +
            indicator;
        if (column->show == ColumnShow::Check) {
            width = std::max(width, style->pixelMetric(QStyle::PM_IndicatorWidth) + cellMargin);
        } else {
            // Pet numbers as high as a table can hold, whatever its count now.
            const ValueRange range = fieldRange(*column->field, MaxPet);
            int widest = cells.horizontalAdvance(columnText(*column, range.high));
            // Words can be longest anywhere in the range, so each is measured. For the other lists
            // the text of the highest value stands for all.
            if (column->show == ColumnShow::Words) {
                for (int v = range.low; v <= range.high; ++v) {
                    widest = std::max(widest, cells.horizontalAdvance(columnText(*column, v)));
                }
            }
            width = std::max(width, widest + cellMargin);
        }
        view_->setColumnWidth(c, width);
    }
}

// Only an Escape that the focused child left unhandled arrives here; it closes, and so deletes,
// the window.
void ParameterTableWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Goes through the box, whose textChanged runs applyFilter. Setting the text it already holds
// sends no signal and so does not filter again.
void ParameterTableWindow::setFilterText(const QString& text) {
    filter_->setText(text);
}

// While the text cannot be read, the proxy keeps the last filter it was given, so the box and the
// rows may disagree until the text is mended.
void ParameterTableWindow::applyFilter() {
    const ParsedFilter parsed = parseFilter(filter_->text());
    // A filter that cannot be read is shown, not applied: the rows stay.
    filterError_->setText(parsed.error);
    filterError_->setVisible(!parsed.error.isEmpty());
    if (parsed.error.isEmpty()) {
        proxy_->setTableFilter(parsed.filter);
    }
    updateCount();
}

void ParameterTableWindow::updateCount() {
    count_->setText(QStringLiteral("%1 / %2 ペット").arg(proxy_->rowCount()).arg(doc_.petCount()));
}

// Null without a current cell and also on the number or the frame. It follows the current cell
// alone, even when the selection covers several columns.
const ParamColumn* ParameterTableWindow::currentColumn() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? model_->paramColumn(proxy_->mapToSource(current).column()) : nullptr;
}

// Without a parameter column the caption falls back to an ellipsis and both actions are off.
// Clearing is offered only for a column that names a pet, where 0 means none.
void ParameterTableWindow::updateBatchActions() {
    const ParamColumn* column = currentColumn();
    const QString caption = column ? column->caption : QStringLiteral("…");
    batchSet_->setText(QStringLiteral("選択したペットの%1を設定(&S)...").arg(caption));
    batchSet_->setEnabled(column != nullptr);
    batchNone_->setText(QStringLiteral("選択したペットの%1をなし(0)にする(&N)").arg(caption));
    batchNone_->setEnabled(column && column->namesPet());
    batchNone_->setVisible(column && column->namesPet());
}

// Each row counts once, however many of its cells are selected: cells in rows 2, 2 and 5 give two
// pets. They come in the order shown, so the front is the topmost. With nothing selected, the
// current row stands in.
std::vector<int> ParameterTableWindow::selectedPets() const {
    std::set<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        rows.insert(index.row());
    }
    if (rows.empty() && view_->currentIndex().isValid()) {
        rows.insert(view_->currentIndex().row());
    }
    std::vector<int> pets;
    for (const int row : rows) {
        pets.push_back(petAtRow(row));
    }
    return pets;
}

// Empty both for a blank filter and for one that no row passes; a caller cannot tell the two apart
// from the result. With text that cannot be read, these are the rows of the last filter applied.
std::vector<int> ParameterTableWindow::filteredPets() const {
    if (filter_->text().trimmed().isEmpty()) {
        return {};
    }
    std::vector<int> pets;
    for (int row = 0; row < proxy_->rowCount(); ++row) {
        pets.push_back(petAtRow(row));
    }
    return pets;
}

// Takes a proxy row, which must be below the proxy's rowCount(). Any other row maps to an invalid
// index with row -1 and comes back as pet 0, which does not exist.
int ParameterTableWindow::petAtRow(int row) const {
    return ParameterTableModel::petOfRow(proxy_->mapToSource(proxy_->index(row, 0)).row());
}

// All the writes go to the document in one call under the one description, not pet by pet.
void ParameterTableWindow::setForSelectedPets(const ParamColumn& column,
                                              const std::vector<int>& pets, int value,
                                              const QString& what) {
    std::vector<FieldWrite> writes;
    for (const int pet : pets) {
        writes.push_back({pet, column.field, value});
    }
    setFields(doc_, writes, what);
}

// The pets and the column are fixed before the dialog opens, so the choice goes to what was
// selected then. The dialog deals in entries, not values: with a lowest value of 1, entry 4 writes
// 5.
void ParameterTableWindow::setSelectedPets() {
    const ParamColumn* column = currentColumn();
    const std::vector<int> pets = selectedPets();
    if (!column || pets.empty()) {
        return;
    }
    const int count = doc_.petCount();
    const ValueRange range = fieldRange(*column->field, count);
    // The topmost selected pet's value decides where the list starts, even when the others differ.
    const int now = fieldValue(doc_.pets(), pets.front(), *column->field);
    const QString title = QStringLiteral("選択したペットの%1を設定").arg(column->caption);
    const std::optional<int> chosen = dialogs_.chooseEntry(
        this, title, QStringLiteral("%1 ペットの「%2」を:").arg(pets.size()).arg(column->caption),
        columnEntries(*column, count), now - range.low);
    // Without a choice nothing is written.
    if (!chosen) {
        return;
    }
    setForSelectedPets(*column, pets, range.low + *chosen, title);
}

// Checks the column itself as well, not relying on the button being disabled: in a column that
// names no pet, 0 would be an ordinary number, not none. It writes at once, with no dialog.
void ParameterTableWindow::clearSelectedReferences() {
    const ParamColumn* column = currentColumn();
    const std::vector<int> pets = selectedPets();
    if (!column || !column->namesPet() || pets.empty()) {
        return;
    }
    setForSelectedPets(*column, pets, 0,
                       QStringLiteral("選択したペットの%1をなしにする").arg(column->caption));
}

} // namespace mokorin::ui
