#pragma once
// Numbers as list entries show them (" 0", " 12"), the entries of a field's
// list, and numbers read back from text the way the editor's text fields are
// read.

#include "data/field_map.h"

#include <QString>
#include <QStringList>

namespace mokorin::ui {

// The decimal number after one space.
QString numText(int n);
// numText(from) .. numText(to), ascending.
QStringList numTexts(int from, int to);

// The list that shows `field`, as the field table gives it: its words, or
// its numbers from 0 (evolution targets up to `petCount`, life stones from 1).
QStringList fieldEntries(const FieldInfo& field, int petCount = 0);
// The two words of a condition's mode list.
QStringList flagEntries(const CondFlagInfo& flag);

// The leading decimal number of `text`: blanks, an optional sign, digits, a
// decimal point and an exponent; the rest is ignored; 0 when there is none.
double leadingNumber(const QString& text);

// Rounded to the nearest integer, halves to even.
double roundHalfEven(double v);

} // namespace mokorin::ui
