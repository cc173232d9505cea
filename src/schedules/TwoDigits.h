#pragma once

#include <QByteArray>
#include <QString>

namespace cross {

// Hours and minutes are kept as the text of their field, which the settings
// file may hold without a leading zero ("9") or out of range ("25"). Every
// string sent to the sign or stored in a program has fixed positions, so
// these helpers always give exactly two decimal digits.

// Numeric value of a field; text that is not a number counts as 0.
int fieldValue(const QString& text);

// "%.2d" of a value; values outside 0..99 become "00".
QString twoDigits(int value);

// A field's text as two digits: "9" -> "09", "25" stays "25"; empty text,
// text that is not a number or a number outside 0..99 becomes "00".
QString padField(const QString& text);

} // namespace cross
