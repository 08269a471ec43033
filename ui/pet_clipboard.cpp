#include "ui/pet_clipboard.h"

#include "data/table_columns.h"
#include "data/table_import.h"
#include "data/table_text.h"
#include "io/pet_clip.h"
#include "ui/parameter_columns.h"

#include <QMimeData>

#include <algorithm>
#include <map>
#include <memory>

namespace mokorin::ui {

namespace {

const QString NumberCaption = QStringLiteral("番号");

} // namespace

QMimeData* petsMimeData(const PetTable& table, std::span<const int> pets) {
    auto* mime = new QMimeData;
    mime->setData(PetClipMime, encodePetClip(carryPets(table, pets)));
    mime->setText(petsText(table, pets));
    return mime;
}

QString petsText(const PetTable& table, std::span<const int> pets) {
    const std::vector<ParamColumn>& columns = parameterColumns();
    std::vector<std::vector<std::string>> rows;
    rows.reserve(pets.size() + 1);
    std::vector<std::string>& header = rows.emplace_back();
    header.push_back(NumberCaption.toStdString());
    for (const ParamColumn& column : columns) {
        header.push_back(column.caption.toStdString());
    }
    for (const int pet : pets) {
        std::vector<std::string>& row = rows.emplace_back();
        row.reserve(columns.size() + 1);
        row.push_back(std::to_string(pet));
        for (const ParamColumn& column : columns) {
            row.push_back(std::to_string(fieldValue(table, pet, *column.field)));
        }
    }
    return QString::fromStdString(writeTableText(rows, TableSeparator::Tab));
}

Result<std::vector<CarriedPet>> petsFromText(const QString& text) {
    Result<TableText> parsed = parseTableText(text.toStdString());
    if (!parsed) {
        return parsed.error();
    }
    if (parsed->rows.size() < 2) {
        return Error{.kind = ErrorKind::BadMerge, .flaw = Flaw::NothingToPaste};
    }
    // Captions become mkctool's names, so that the header is read and every
    // value checked as table-import reads and checks them; a name neither
    // knows is left for it to refuse. A column of one bit (an island) has no
    // column in mkctool's table: it is taken out and checked after.
    std::vector<std::string>& header = parsed->rows.front();
    std::map<std::string, std::string> written; // a refusal names the column as written
    std::vector<std::pair<std::size_t, const PetField*>> bits;
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string& name = header[i];
        const QString caption = QString::fromStdString(name);
        const std::string asWritten = name;
        bool bit = false;
        if (captionKey(caption) == NumberCaption) {
            name = PetColumnName;
        } else if (const ParamColumn* column = columnCaptioned(caption)) {
            name = column->field->name;
            bit = !findTableColumn(name);
        }
        const bool repeated = !written.try_emplace(name, asWritten).second;
        if (bit) {
            // table-import never sees these, so cannot find them twice
            if (repeated) {
                return tableError(Flaw::RepeatedColumn, parsed->lines.front(), asWritten);
            }
            bits.emplace_back(i, columnCaptioned(caption)->field);
        }
    }
    TableText fields = *parsed;
    for (std::size_t r = 0; r < fields.rows.size(); ++r) {
        std::vector<std::string>& cells = fields.rows[r];
        if (cells.size() != header.size()) {
            return tableError(Flaw::CellCountDiffers, fields.lines[r], {},
                              static_cast<std::int64_t>(cells.size()),
                              static_cast<std::int64_t>(header.size()));
        }
        for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit) {
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(bit->first));
        }
    }
    const auto named = [&](Error e) {
        if (const auto it = written.find(e.detail); it != written.end()) {
            e.detail = it->second;
        }
        return e;
    };
    // Rows are pets of a file of the most pets, so that any pet number and
    // any reference is in range; what a row leaves out keeps a new row's
    // value.
    const std::unique_ptr<PetTable> rows = makeStartupTable();
    rows->PetCount = MaxPet;
    if (Result<void> applied = applyTableText(fields, *rows); !applied) {
        return named(applied.error());
    }
    const auto petCell = static_cast<std::size_t>(
        std::find(header.begin(), header.end(), PetColumnName) - header.begin());
    std::vector<int> pets;
    std::vector<TableCell> cells;
    pets.reserve(parsed->rows.size() - 1);
    for (std::size_t r = 1; r < parsed->rows.size(); ++r) {
        const int pet = *wholeNumber(parsed->rows[r][petCell]);
        pets.push_back(pet);
        for (const auto& [cell, field] : bits) {
            cells.push_back({pet, field, parsed->rows[r][cell], parsed->lines[r]});
        }
    }
    const Result<std::vector<FieldWrite>> bitWrites = checkCells(
        cells, *rows, [](const PetField&, std::string_view cell) { return wholeNumber(cell); });
    if (!bitWrites) {
        return named(bitWrites.error());
    }
    for (const FieldWrite& w : *bitWrites) {
        setFieldValue(*rows, w.pet, *w.field, w.value);
    }
    return carryPets(*rows, pets);
}

} // namespace mokorin::ui
