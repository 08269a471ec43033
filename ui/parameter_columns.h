#pragma once
// The columns of the parameter table: every field the main window and the
// conditions dialog edit, each under the caption those windows give it, with
// the range and the words of its list. A column reads and writes one field,
// or one bit of a byte (an island, a condition's mode).

#include "data/field_map.h"
#include "data/pet_table.h"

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
    QString caption;                    // the header; also its name in filters and the clipboard
    QString what;                       // the undo step of an edit of one pet
    int offset;                         // in the parameter block
    int width;                          // 1 or 2 bytes
    std::uint8_t bit;                   // the one bit a mode or an island stands for; 0 for a field
    const FieldInfo* field = nullptr;   // the range of a field; nullptr for a bit
    const CondFlagInfo* flag = nullptr; // a condition's mode: its two words
    ColumnShow show = ColumnShow::Numbers;

    // An evolution target or a life stone: its range follows the count.
    bool namesPet() const;
};

// The columns in the order the table shows them.
const std::vector<ParamColumn>& parameterColumns();
// A caption as typed or pasted is matched by this key: the same whatever
// the width of its characters (ﾗｲﾌｽﾄｰﾝ = ライフストーン) and its blanks.
QString captionKey(const QString& text);
// The column whose caption has the key of `name`; nullptr for none.
const ParamColumn* columnCaptioned(const QString& name);
// The caption of a field the main window shows as a list (体重, 能力 ...).
QString fieldCaption(int offset);

int columnValue(const PetTable& table, int pet, const ParamColumn& column);
void setColumnValue(PetTable& table, int pet, const ParamColumn& column, int value);
ValueRange columnRange(const ParamColumn& column, int petCount);
bool inColumnRange(const ParamColumn& column, int value, int petCount);
// The entries of the column's list, the first standing for range.low.
QStringList columnEntries(const ParamColumn& column, int petCount);
// The value as the column's list shows it (a number without its leading
// blank); a value no list shows, as its number.
QString columnText(const ParamColumn& column, int value);
// A value typed or pasted: a whole number, or one of the column's words.
std::optional<int> columnValueOf(const ParamColumn& column, const QString& text);

} // namespace mokorin::ui
