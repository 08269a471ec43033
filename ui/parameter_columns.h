#pragma once
// The columns of the parameter table: the fields of data/field_map.h that
// the main window and the conditions dialog edit (editedFields), each under
// the caption those windows give it (io/field_captions.h), with the words
// of its list. A column reads and writes one field, or one bit of a byte
// (an island, a condition's mode).

#include "data/field_map.h"
#include "io/field_text.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace mokorin::ui {

enum class ColumnShow : std::uint8_t {
    Numbers, // a list of numbers
    Words,   // a list of words (abilities, a condition's mode)
    Check,   // a check box (an island)
};

struct ParamColumn {
    const PetField* field;
    QString caption; // the header; also its name in filters and the clipboard
    ColumnShow show = ColumnShow::Numbers;

    // An evolution target or a life stone: its range follows the count.
    bool namesPet() const;
};

// The columns in the order the table shows them.
const std::vector<ParamColumn>& parameterColumns();
// Captions are matched by io/field_text.h's key.
using mokorin::captionKey;
// The column whose caption has the key of `name`; nullptr for none.
const ParamColumn* columnCaptioned(const QString& name);
// The same, or the column of the field mkctool's table names `name`.
const ParamColumn* columnNamed(const QString& name);

// The entries of the column's list, the first standing for its range's low.
QStringList columnEntries(const ParamColumn& column, int petCount);
// The value as the column's list shows it (io/field_text.h).
inline QString columnText(const ParamColumn& column, int value) {
    return fieldValueText(*column.field, value);
}
// A value typed or pasted: a whole number, or one of the field's words.
std::optional<int> columnValueOf(const PetField& field, const QString& text);

} // namespace mokorin::ui
