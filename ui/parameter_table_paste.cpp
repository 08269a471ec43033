// パラメータ一覧 and the clipboard: the selection as a spreadsheet's text,
// and text pasted onto the table, read and checked as mkctool's
// table-import reads a table.
#include "ui/parameter_table_window.h"

#include "data/table_columns.h"
#include "data/table_import.h"
#include "data/table_text.h"
#include "document/pet_document.h"
#include "document/pet_verbs.h"
#include "io/error_text.h"
#include "ui/parameter_columns.h"
#include "ui/parameter_table_model.h"
#include "ui/toolkit/clipboard_reader.h"
#include "ui/user_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QTableView>

#include <algorithm>
#include <set>

namespace mokorin::ui {

// Three sets put the selection into view order, whatever order the view lists it in: rows by proxy
// row, columns by their visual place in the header, and the chosen cells as pairs of proxy row and
// source column. The text is the full rectangle these span. Selecting 体重 in one row and 寿命 in the
// next gives two rows of two cells under a header, each with one cell empty.
QString ParameterTableWindow::selectionText() const {
    std::set<int> rows;
    std::set<int> columns;
    std::set<std::pair<int, int>> chosen;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
        const int column = proxy_->mapToSource(index).column();
        // The frame is a picture with no text to write. With nothing but frames selected, the rows
        // stay empty and so does the text.
        if (column == ParameterTableModel::FrameColumn) {
            continue;
        }
        rows.insert(index.row());
        // In the order the header shows them, should the user have moved one.
        columns.insert(view_->horizontalHeader()->visualIndex(column));
        chosen.insert({index.row(), column});
    }
    if (rows.empty()) {
        return {};
    }
    std::vector<int> sourceColumns;
    for (const int visual : columns) {
        sourceColumns.push_back(view_->horizontalHeader()->logicalIndex(visual));
    }
    std::vector<std::vector<std::string>> table;
    std::vector<std::string> header;
    for (const int column : sourceColumns) {
        // Asked of the model, not the proxy, whose header may carry the stale order's mark; the
        // captions must stay readable as names when the text is pasted back.
        header.push_back(
            model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    }
    table.push_back(std::move(header));
    for (const int row : rows) {
        const int pet = petAtRow(row);
        std::vector<std::string> cells;
        for (const int column : sourceColumns) {
            if (!chosen.count({row, column})) {
                cells.emplace_back();
                continue;
            }
            const ParamColumn* p = model_->paramColumn(column);
            // The stored number goes out, not the words the cell shows. The number column has no
            // ParamColumn, so the pet itself is written there.
            cells.push_back(std::to_string(p ? fieldValue(doc_.pets(), pet, *p->field) : pet));
        }
        table.push_back(std::move(cells));
    }
    return QString::fromStdString(writeTableText(table, TableSeparator::Tab));
}

// An empty selection leaves the clipboard as it was instead of clearing it.
void ParameterTableWindow::copySelection() {
    const QString text = selectionText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

// The text is handled in the callback, once the clipboard has been read. A null mime is pasted as
// empty text. The result of pasteText is dropped because it has already shown its own refusal.
void ParameterTableWindow::pasteClipboard() {
    readClipboard(this, {QStringLiteral("text/plain")},
                  [this](const QMimeData* mime, const QString& whyNot) {
                      if (!whyNot.isEmpty()) {
                          refuse(whyNot);
                      } else {
                          (void)pasteText(mime ? mime->text() : QString());
                      }
                  });
}

// The added line tells the user that nothing was pasted, so this may be called only before
// setFields has run.
void ParameterTableWindow::refuse(const QString& text) {
    dialogs_.showError(this, text + QStringLiteral("\n何も貼り付けませんでした。"));
}

// Returns false so that pasteText can show the error and leave in one statement.
bool ParameterTableWindow::refuse(Error error) {
    error.kind = ErrorKind::BadPaste; // worded for this table: by pet and caption
    refuse(errorText(error));
    return false;
}

// All or nothing: the text is parsed, its layout chosen, every cell gathered with its pet and
// column, and the whole lot checked before the single write at the end. True comes back only after
// that write; each earlier way out shows an error and leaves the document alone.
bool ParameterTableWindow::pasteText(const QString& text) {
    const std::string written = text.toStdString();
    const Result<TableText> parsed = parseTableText(written);
    if (!parsed) {
        return refuse(parsed.error());
    }
    const auto& rows = parsed->rows;
    if (rows.empty()) {
        return refuse(Error{.flaw = Flaw::NothingToPaste});
    }
    const auto& columns = parameterColumns();
    // A header names every column it heads by its caption or its field's
    // name in mkctool's table (番号 or pet: the number).
    const auto headed = [&](const std::string& cell) -> int {
        const QString name = QString::fromStdString(cell);
        if (captionKey(name) == QStringLiteral("番号") || cell == PetColumnName) {
            return ParameterTableModel::NumberColumn;
        }
        // The subtraction needs a pointer into the vector parameterColumns() returns. Its entry 2
        // becomes model column 4, after the number and the frame.
        const ParamColumn* column = columnNamed(name);
        return column ? ParameterTableModel::FirstParam + static_cast<int>(column - columns.data())
                      : -1;
    };
    // One cell that names no column makes the first row data, not a header.
    const bool header = std::all_of(rows.front().begin(), rows.front().end(),
                                    [&](const std::string& c) { return headed(c) >= 0; });

    // The cells are checked as mkctool's table-import checks them, in the
    // order they are taken: the first refused is the one named.
    std::vector<TableCell> cells;
    // A null field marks a cell aimed at the number or the frame, which have no parameter behind
    // them.
    const auto take = [&](int pet, int modelColumn, const std::string& cell, int line) {
        const ParamColumn* column = model_->paramColumn(modelColumn);
        cells.push_back({pet, column ? column->field : nullptr, cell, line});
    };
    const auto check = [&] {
        return checkCells(cells, doc_.pets(), [](const PetField& field, std::string_view cell) {
            return columnValueOf(
                field, QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
        });
    };
    // The line in the pasted text, for the error message; a row without a recorded line counts
    // from 1.
    const auto lineOf = [&](std::size_t row) {
        return row < parsed->lines.size() ? parsed->lines[row] : static_cast<int>(row) + 1;
    };

    QModelIndexList selected = view_->selectionModel()->selectedIndexes();
    // Indexes sort by row, then by column, so the front is the topmost selected row's cell with
    // the lowest logical column. Without a selection the current cell is the anchor.
    std::sort(selected.begin(), selected.end());
    const QModelIndex anchor = selected.isEmpty() ? view_->currentIndex() : selected.front();
    if (!anchor.isValid()) {
        return refuse(Error{.flaw = Flaw::NoPlace});
    }
    const int count = doc_.petCount();
    // Below the last shown row the answer is a number no pet has. With 20 pets and 5 rows left by
    // the filter, view row 5 gives 21, not a pet the filter hides.
    const auto petOfViewRow = [&](int row) {
        return row < proxy_->rowCount() ? petAtRow(row) : count + 1;
    };

    if (header) {
        std::vector<int> heads;
        for (const std::string& c : rows.front()) {
            heads.push_back(headed(c));
        }
        const auto numberAt =
            std::find(heads.begin(), heads.end(), ParameterTableModel::NumberColumn);
        // Row 0 is the header, so row 1 lands on the anchor's row. A number column overrides this:
        // its cell names the pet, wherever that pet is shown. A missing or unreadable number
        // becomes 0, below the first pet.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            int pet = petOfViewRow(anchor.row() + static_cast<int>(i) - 1);
            if (numberAt != heads.end()) {
                const auto at = static_cast<std::size_t>(numberAt - heads.begin());
                bool ok = at < rows[i].size();
                pet = ok ? QString::fromStdString(rows[i][at]).trimmed().toInt(&ok) : 0;
                if (!ok) {
                    pet = 0;
                }
            }
            for (std::size_t j = 0; j < rows[i].size() && j < heads.size(); ++j) {
                // Under a header an empty cell writes nothing, so the gaps selectionText leaves
                // keep their values. The number only chooses the pet and is never written. Cells
                // beyond the header's width are dropped.
                if (heads[j] != ParameterTableModel::NumberColumn && !rows[i][j].empty()) {
                    take(pet, heads[j], rows[i][j], lineOf(i));
                }
            }
        }
    } else if (rows.size() == 1 && rows.front().size() == 1 && selected.size() > 1) {
        // One value onto many cells fills them all.
        for (const QModelIndex& index : selected) {
            // The number and frame cells of the selection are taken too, with a null field.
            take(petOfViewRow(index.row()), proxy_->mapToSource(index).column(),
                 rows.front().front(), 1);
        }
    } else {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int pet = petOfViewRow(anchor.row() + static_cast<int>(i));
            for (std::size_t j = 0; j < rows[i].size(); ++j) {
                // Counts in visual places so that a paste follows the columns as shown, even after
                // the user moved some. From visual place 3, the third cell goes to place 5; past
                // the last column logicalIndex gives -1.
                const int visual =
                    view_->horizontalHeader()->visualIndex(proxy_->mapToSource(anchor).column()) +
                    static_cast<int>(j);
                const int column = view_->horizontalHeader()->logicalIndex(visual);
                if (column < 0) {
                    // A cell before it may be refused first.
                    const auto before = check();
                    return refuse(before ? Error{.flaw = Flaw::PastLastColumn, .offset = lineOf(i)}
                                         : before.error());
                }
                take(pet, column, rows[i][j], lineOf(i));
            }
        }
    }
    const Result<std::vector<FieldWrite>> writes = check();
    if (!writes) {
        return refuse(writes.error());
    }
    setFields(doc_, *writes, QStringLiteral("貼り付け（パラメータ一覧）"));
    return true;
}

} // namespace mokorin::ui
