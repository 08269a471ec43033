#pragma once
// Numbers as list entries show them (" 0", " 12"), and numbers read back
// from text the way the editor's text fields are read.

#include <QString>
#include <QStringList>

namespace mokorin::ui {

// The decimal number after one space.
QString numText(int n);
// numText(from) .. numText(to), ascending.
QStringList numTexts(int from, int to);

// The leading decimal number of `text`: blanks, an optional sign, digits, a
// decimal point and an exponent; the rest is ignored; 0 when there is none.
double leadingNumber(const QString& text);

// Rounded to the nearest integer, halves to even.
double roundHalfEven(double v);

} // namespace mokorin::ui
