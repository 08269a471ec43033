/*
 * Builds the table's column list from editedFields and answers lookups, list entries and typed
 * values. A lookup by caption or name first finds a field and then the column holding that same
 * field pointer, so a field that is not edited gives nullptr. What a column shows and offers
 * follows from the field's own description.
 */
#include "ui/parameter_columns.h"

#include "io/field_captions.h"
#include "io/text_view.h"
#include "ui/num_text.h"

#include <algorithm>

namespace mokorin::ui {

namespace {

ColumnShow showOf(const PetField& field) {
    switch (field.kind) {
    case FieldKind::Flag: return ColumnShow::Check;
    case FieldKind::Words: return ColumnShow::Words;
    default: return ColumnShow::Numbers;
    }
}

// The column of an edited field; nullptr for any other.
const ParamColumn* columnOf(const PetField* field) {
    if (!field) {
        return nullptr;
    }
    const auto& columns = parameterColumns();
    const auto it =
        std::ranges::find_if(columns, [&](const ParamColumn& c) { return c.field == field; });
    return it == columns.end() ? nullptr : &*it;
}

} // namespace

bool ParamColumn::namesPet() const {
    return field->kind == FieldKind::PetReference || field->kind == FieldKind::LifeStone;
}

const std::vector<ParamColumn>& parameterColumns() {
    // Built on first use and then left unchanged, so the pointers that columnOf returns stay
    // valid.
    static const std::vector<ParamColumn> columns = [] {
        std::vector<ParamColumn> c;
        for (const PetField* field : editedFields()) {
            c.push_back({field, fieldCaption(*field), showOf(*field)});
        }
        return c;
    }();
    return columns;
}

const ParamColumn* columnCaptioned(const QString& name) {
    return columnOf(editedFieldCaptioned(name));
}

const ParamColumn* columnNamed(const QString& name) {
    return columnOf(fieldNamed(name));
}

QStringList columnEntries(const ParamColumn& column, int petCount) {
    if (column.field->flag) {
        return flagEntries(*column.field->flag);
    }
    if (!column.field->info) {
        return {QStringLiteral("0"), QStringLiteral("1")};
    }
    QStringList entries = fieldEntries(*column.field->info, petCount);
    // numText puts a space before its numbers; the entries here do without it.
    for (QString& e : entries) {
        e = e.trimmed();
    }
    return entries;
}

std::optional<int> columnValueOf(const PetField& field, const QString& text) {
    // The compatibility form turns full-width digits into plain ones, so １２ reads as 12. A number
    // is returned without a range check, which is left to the caller.
    const QString t = text.trimmed().normalized(QString::NormalizationForm_KC);
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) {
        return n;
    }
    for (std::size_t i = 0; i < field.words.size(); ++i) {
        // A word's position is its value, so the second word gives 1.
        if (fromView(field.words[i]).normalized(QString::NormalizationForm_KC) == t) {
            return static_cast<int>(i);
        }
    }
    if (field.kind == FieldKind::Flag && (t == QStringLiteral("✓") || t == QStringLiteral("○"))) {
        return 1;
    }
    return std::nullopt;
}

} // namespace mokorin::ui
