#pragma once

// Numbers with a fixed count of decimals, written as C's "%.Nf" writes them:
// the exact binary value is rounded, so a value stored a little below a half
// rounds down and an exact tie goes to the even digit (0.125 is "0.12", where
// QString::number and QString::asprintf give "0.13"). Always a point, never
// the user's locale.

#include <QString>

QString decimalText(double value, int decimals);
// The value brought to `decimals` places the same way (the text read back).
double decimalRounded(double value, int decimals);
