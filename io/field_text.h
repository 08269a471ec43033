#pragma once
// A field's value in words as the windows' lists show it, and a field found
// by its caption or mkctool's name: for the parameter table, the compare
// window, the catalogue and mkctool alike.

#include "data/field_map.h"

#include <QString>

namespace mokorin {

// The value as the field's list shows it (a number without its leading
// blank, a word, a flag's word); a value no list shows, as its number.
QString fieldValueText(const PetField& field, int value);

// A caption as typed or pasted is matched by this key: the same whatever
// the width of its characters (ﾗｲﾌｽﾄｰﾝ = ライフストーン) and its blanks.
QString captionKey(const QString& text);

// The edited field (editedFields) whose caption has the key of `name`;
// nullptr for none.
const PetField* editedFieldCaptioned(const QString& name);
// The same, or the field mkctool's table names `name` (any of petFields).
const PetField* fieldNamed(const QString& name);

} // namespace mokorin
